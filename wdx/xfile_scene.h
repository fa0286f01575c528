// TWDirect3DxFile: a component that loads a static scene from an X file (or a program resource of
// type "XFILE") when the host starts it, registers its textures with the host, and draws the scene
// in two passes, opaque meshes first, then the translucent ones with alpha blending.
#pragma once

#include <memory>
#include <string>

#include "platform/app/component.h"
#include "wdx/hosted_component.h"
#include "wdx/types.h"
#include "wdx/xfile_node.h"

namespace wdx {

class TWDirectX;

class TWDirect3DxFile : public app::TComponent, public THostedComponent {
 public:
  explicit TWDirect3DxFile(app::TComponent* owner);
  ~TWDirect3DxFile() override;

  HostedKind Kind() const override { return HostedKind::XFile; }
  void Start(TWDirectX* host) override;
  void Stop() override;
  // Draws the scene; the device's material, stage-0 texture, world transform and blend states are
  // left as they were found. Returns 0.
  int Render();

  TWDirectX* Host() const { return host_; }
  bool Active() const { return active_; }
  const TCD3DFileObject* Root() const { return root_.get(); }

  const std::string& XFile() const { return xFile_; }
  // A new name reloads the scene while it is active.
  void SetXFile(const std::string& value);
  bool AutoLoadResources = true;
  TSomeEvent OnFileLoaded;
  TTextureFilenameEvent OnTextureFilename;

 private:
  TWDirectX* host_ = nullptr;
  std::unique_ptr<TCD3DFileObject> root_;
  bool active_ = false;
  std::string xFile_;
};

}  // namespace wdx
