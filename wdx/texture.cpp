// Textures through the registry; looked up by their image name.
#include "wdx/texture.h"

#include "wdx/host.h"

namespace wdx {

// Runs one texture through the registry: Start creates it under its image name, Stop releases it
// by index, and GetTexture finds it again by name.
TWDirect3DTexture::~TWDirect3DTexture() {
  if (active_) Stop();
}

void TWDirect3DTexture::Start(TWDirectX* host) {
  host_ = host;
  if (active_) return;
  if (host_->LogType == dxlogAll) host_->WriteLog("TWDirect3dTexture.Start");
  // A handler can change the size here, before the texture is created.
  OnSettingDimension(this, Width, Height, Bits);
  surfaceIndex_ = host_->CreateNewSurface(Image, Flags, Width, Height, Bits, 0, 0, dxmtAuto, SurfaceDimension,
                                          dxstTexture, nullptr, 0);
  active_ = true;
}

void TWDirect3DTexture::Stop() {
  if (!active_) return;
  active_ = false;
  host_->DestroySurface(surfaceIndex_);
  if (host_->LogType == dxlogAll) host_->WriteLog("TWDirect3dTexture.Stopped");
}

void TWDirect3DTexture::GetTexture(win::ComPtr<ddraw::IDirectDrawSurface7>& surface) const {
  // Before the first Start there is no host to ask, so the caller's pointer is emptied.
  if (!host_) {
    surface.Reset();
    return;
  }
  host_->GetSurfaceByName(Image, surface);
}

}  // namespace wdx
