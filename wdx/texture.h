// TWDirect3DTexture: one Direct3D texture made from an image through the host's registry; the
// scene fetches its surface by name with GetTexture.
#pragma once

#include <string>

#include "platform/app/component.h"
#include "platform/ddraw/ddraw.h"
#include "wdx/hosted_component.h"
#include "wdx/types.h"

namespace wdx {

class TWDirect3DTexture : public app::TComponent, public THostedComponent {
 public:
  using TComponent::TComponent;
  ~TWDirect3DTexture() override;

  HostedKind Kind() const override { return HostedKind::Texture; }
  void Start(TWDirectX* host) override;
  void Stop() override;
  // The texture's surface as a new reference; none when it is not registered.
  void GetTexture(win::ComPtr<ddraw::IDirectDrawSurface7>& surface) const;
  bool Active() const { return active_; }

  std::string Image;
  Td3dTextr Flags = 0;
  std::uint16_t Stage = 0;  // textures are made for stage 0; the value is kept for the owner's use
  int Width = 0, Height = 0, Bits = 0;
  TddSurfaceDimension SurfaceDimension = sdFromFile;
  bool AutoStart = true;  // the host starts every texture; the flag is kept for the owner's use
  TOnSettingDimension OnSettingDimension;

 private:
  TWDirectX* host_ = nullptr;
  bool active_ = false;
  int surfaceIndex_ = -1;
};

}  // namespace wdx
