// TWDirect3DxFile: locating and loading the scene when started, dropping it when stopped, and the
// two-pass draw with the device state saved around it.
#include "wdx/xfile_scene.h"

#include "platform/d3d/d3d.h"
#include "platform/win/program.h"
#include "wdx/common/image_sources.h"
#include "wdx/host.h"
#include "wdx/xfile_loader.h"

namespace wdx {

// Ties a scene to its host: Start locates the file or resource and has LoadXFile build the tree,
// Stop releases it, and Render draws it between saving and restoring the device state. Start does
// nothing beyond storing the host while a scene is active, so a reload has to go through Stop
// first, as SetXFile does.
TWDirect3DxFile::TWDirect3DxFile(app::TComponent* owner) : app::TComponent(owner) {}

TWDirect3DxFile::~TWDirect3DxFile() = default;

void TWDirect3DxFile::Start(TWDirectX* host) {
  host_ = host;
  if (active_ || host_ == nullptr) return;
  bool fromResource = false;
  std::string fullName;
  if (!LocateFile(win::ProgramFileName(), xFile_, host_->Path3DxFiles, "XFILE", fromResource, fullName)) {
    host_->RaiseError(0, "TWDirect3DxFile.Start - Cant find xfile", 0);
  }
  XFileLoadOptions options;
  options.host = host_;
  options.autoLoadResources = AutoLoadResources;
  // Captures this, which is fine because options lives only until Start returns.
  options.onTextureFilename = [this](const std::string& name) { OnTextureFilename(this, name); };
  if (LoadXFile(fullName, fromResource, options, root_) != win::S_OK) {
    host_->RaiseError(0, "TWDirect3DxFile.Start - Failure", 0);
  }
  // Set before the event, so a handler already sees the component as active and can call Render.
  active_ = true;
  OnFileLoaded(this);
}

void TWDirect3DxFile::Stop() {
  // host_ is kept, which lets SetXFile pass it back to Start.
  root_.reset();
  active_ = false;
  if (host_ != nullptr && host_->LogType == dxlogAll) host_->WriteLog("TWDirect3DxFile.Stopped");
}

void TWDirect3DxFile::SetXFile(const std::string& value) {
  xFile_ = value;
  // While inactive, the name is just stored for the next Start.
  if (host_ != nullptr && active_) {
    Stop();
    Start(host_);
  }
}

int TWDirect3DxFile::Render() {
  d3d::IDirect3DDevice7* device = host_ != nullptr ? host_->D3DDevice.Get() : nullptr;
  if (!active_ || device == nullptr) return 0;
  D3DMATERIAL7 material;
  win::ComPtr<ddraw::IDirectDrawSurface7> texture;
  D3DMATRIX world;
  win::DWORD blend = 0, source = 0, destination = 0;
  device->GetMaterial(&material);
  device->GetTexture(0, texture.ReleaseAndGetAddressOf());
  device->GetTransform(d3d::D3DTRANSFORMSTATE_WORLD, &world);
  device->GetRenderState(d3d::D3DRENDERSTATE_ALPHABLENDENABLE, &blend);
  device->GetRenderState(d3d::D3DRENDERSTATE_SRCBLEND, &source);
  device->GetRenderState(d3d::D3DRENDERSTATE_DESTBLEND, &destination);

  // root_ can be null in an active component, because a damaged file still loads with S_OK. Opaque
  // meshes come first so that translucent ones blend over them.
  if (root_) root_->Render(0);
  device->SetRenderState(d3d::D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  // Weights the new colour by its alpha and the old by the rest: alpha 0.25 keeps three quarters
  // of what is already drawn.
  device->SetRenderState(d3d::D3DRENDERSTATE_SRCBLEND, d3d::D3DBLEND_SRCALPHA);
  device->SetRenderState(d3d::D3DRENDERSTATE_DESTBLEND, d3d::D3DBLEND_INVSRCALPHA);
  if (root_) root_->Render(1);

  device->SetRenderState(d3d::D3DRENDERSTATE_ALPHABLENDENABLE, blend);
  device->SetRenderState(d3d::D3DRENDERSTATE_SRCBLEND, source);
  device->SetRenderState(d3d::D3DRENDERSTATE_DESTBLEND, destination);
  device->SetTransform(d3d::D3DTRANSFORMSTATE_WORLD, &world);
  device->SetTexture(0, texture.Get());
  device->SetMaterial(&material);
  return 0;
}

}  // namespace wdx
