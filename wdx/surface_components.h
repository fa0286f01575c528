// The surface components: TWDirectDrawSurface (one plain surface, from an image or empty) and
// TWDirectDrawFlexibleSurface (a list of images as one surface, one surface per line, or a
// mip-mapped texture). Both create their surfaces through the host's registry when it starts.
#pragma once

#include <vector>

#include "platform/app/component.h"
#include "platform/app/strings.h"
#include "wdx/hosted_component.h"
#include "wdx/types.h"

namespace wdx {

// Declares two components that follow one pattern: the host asks HostStarts, then drives Start and
// Stop, and the registry makes the surfaces while the component remembers their indices. The
// public fields are read during Start, so changing one on an active component has no effect until
// the next Start. SetColorKey and SetImageIndex are methods because they also act on a running
// component.
class TWDirectDrawBasicSurface;

class TWDirectDrawSurface : public app::TComponent, public THostedComponent {
 public:
  using TComponent::TComponent;
  ~TWDirectDrawSurface() override;

  HostedKind Kind() const override { return HostedKind::Surface; }
  bool HostStarts() const override { return AutoStart; }
  void Start(TWDirectX* host) override;
  void Stop() override;

  TWDirectDrawBasicSurface* DDBS() const;
  bool Active() const { return active_; }
  TColor ColorKey() const { return colorKey_; }
  void SetColorKey(TColor value);

  // The wanted size before Start; afterwards the size and depth of the surface that was made.
  int Width = 0, Height = 0, Bits = 0;
  std::string Image;
  // When false, Image is not used and an empty surface with a generated name is created.
  bool UseFile = false;
  TddSurfaceDimension SurfaceDimension = sdFromScreen;
  bool MustUseSystemMemory = false;
  bool MustUseVideoMemory = false;
  bool AutoStart = true;
  TOnSettingDimension OnSettingDimension;

 private:
  TWDirectX* host_ = nullptr;
  bool active_ = false;
  TColor colorKey_ = 0;
  // Registry index, meaningful only while active_ is true; Stop leaves the old number in place.
  int surfaceIndex_ = -1;
};

class TWDirectDrawFlexibleSurface : public app::TComponent, public THostedComponent {
 public:
  TWDirectDrawFlexibleSurface(app::TComponent* owner);
  ~TWDirectDrawFlexibleSurface() override;

  HostedKind Kind() const override { return HostedKind::FlexibleSurface; }
  bool HostStarts() const override { return AutoStart; }
  void Start(TWDirectX* host) override;
  void Stop() override;

  TWDirectDrawBasicSurface* GetSurface(int index) const;
  bool Active() const { return active_; }
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int value);
  app::TStrings& Images() { return images_; }
  void SetImages(const app::TStrings& value) { images_.Assign(value); }

  bool AutoStart = true;
  TColor ColorKey = 0;
  Td3dTextr Flags = 0;
  TdxMemoryType MemoryType = dxmtAuto;
  int SpecifiedBits = 0, SpecifiedHeight = 0, SpecifiedWidth = 0;
  int Stage = 0;
  TddSurfaceDimension SurfaceDimension = sdFromFile;
  TdxSurfaceType SurfaceType = dxstImage;

 private:
  void Create(const std::string& name, TdxSurfaceType type, TWDirectDrawBasicSurface* parent, int mipMapCount);

  TWDirectX* host_ = nullptr;
  bool active_ = false;
  // Line of images_ to load for dxstImage and dxstTexture; the list types take every line instead.
  int imageIndex_ = 0;
  app::TStrings images_;
  // Registry indices in creation order: a single one for dxstImage and dxstTexture, otherwise one
  // per line of images_.
  std::vector<int> surfaces_;
};

}  // namespace wdx
