// Filling in the recorded drawing: locking the targets, the tile loop on every render thread, and
// the hooks by which our surfaces ask for it when their pixels are wanted first.
#include "platform/d3d/device.h"
#include "platform/d3d/frame_drawing.h"
#include "platform/ddraw/surface.h"

namespace d3d {

// The colour target and the z-buffer, where there is one.
HRESULT Device::LockTargets(LockedTargets& locked) {
  ddraw::DDSURFACEDESC2 desc;
  desc.dwSize = ddraw::kSurfaceDescSize;
  HRESULT hr = target_->Lock(nullptr, &desc, ddraw::DDLOCK_WAIT, nullptr);
  if (FAILED(hr)) return hr;
  locked.colorLocked = true;
  locked.color = {static_cast<std::uint8_t*>(desc.lpSurface), desc.lPitch, width_, height_, layout_};
  if (!zBuffer_) return D3D_OK;
  desc = {};
  desc.dwSize = ddraw::kSurfaceDescSize;
  hr = zBuffer_->Lock(nullptr, &desc, ddraw::DDLOCK_WAIT, nullptr);
  if (FAILED(hr)) {
    UnlockTargets(locked);
    return hr;
  }
  locked.depthLocked = true;
  locked.depth = {static_cast<std::uint8_t*>(desc.lpSurface), desc.lPitch, depthBytes_, depthMask_};
  return D3D_OK;
}

void Device::UnlockTargets(const LockedTargets& locked) {
  if (locked.colorLocked) target_->Unlock(nullptr);
  if (locked.depthLocked) zBuffer_->Unlock(nullptr);
}

HRESULT Device::CheckTargets() {
  if (HRESULT hr = target_->IsLost(); FAILED(hr)) return hr;
  if (zBuffer_) return zBuffer_->IsLost();
  return D3D_OK;
}

void Device::SetSurfaceHooks(ddraw::PendingDrawing* owner) {
  ownTarget_->SetPendingDrawing(owner);
  if (ownZBuffer_) ownZBuffer_->SetPendingDrawing(owner);
  hooked_ = owner != nullptr;
}

HRESULT Device::Recorded() {
  if (!ownTarget_) return Flush();
  if (!hooked_) SetSurfaceHooks(this);
  return D3D_OK;
}

void Device::FinishPendingDrawing() {
  HRESULT hr = Flush();
  if (FAILED(hr) && SUCCEEDED(flushError_)) flushError_ = hr;
}

HRESULT Device::Flush() {
  // Off first: our own locks below must not come back here.
  if (hooked_) SetSurfaceHooks(nullptr);
  pending_.Resolve(frame_, workers_);
  if (frame_.Empty()) return D3D_OK;
  LockedTargets locked;
  HRESULT hr = LockTargets(locked);
  if (SUCCEEDED(hr)) {
    frame_.SetTargets(locked.color, locked.depth);
    DrawRecordedFrame(frame_, workers_);
    UnlockTargets(locked);
  }
  // A frame that could not be filled in is dropped: its targets are gone.
  frame_.Reset();
  return hr;
}

}  // namespace d3d
