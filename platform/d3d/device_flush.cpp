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
  if (!hooked_) {
    // Another device's copies out of our targets read them as they were before this drawing.
    ownTarget_->SettleReader();
    if (ownZBuffer_) ownZBuffer_->SettleReader();
    SetSurfaceHooks(this);
  }
  return D3D_OK;
}

void Device::FlushKeepingError(FrameCopyOut* copyOut) {
  HRESULT hr = Flush(copyOut);
  if (FAILED(hr) && SUCCEEDED(flushError_)) flushError_ = hr;
}

void Device::FinishPendingDrawing(const ddraw::Surface& wanted) {
  FlushKeepingError();
  // The depth left out under copies cannot wait for the z-buffer itself.
  if (&wanted == ownZBuffer_) PayOwedDepth();
}

// A frame copied out of the target (to the screen, at a flip) is copied tile by tile on the render
// threads, each tile as soon as it is drawn, instead of whole on the caller's afterwards.
bool Device::FinishPendingDrawingInto(const ddraw::Surface& wanted, const ddraw::CopyOut& copy, win::RECT& written) {
  if (&wanted != ownTarget_) {
    FinishPendingDrawing(wanted);
    return false;
  }
  FrameCopyOut out{copy};
  FlushKeepingError(&out);
  if (out.made) written = out.written;
  return out.made;
}

HRESULT Device::Flush(FrameCopyOut* copyOut) {
  // Off first: our own locks below must not come back here.
  if (hooked_) SetSurfaceHooks(nullptr);
  PayOwedDepth();
  pending_.Resolve(frame_, workers_);
  if (frame_.Empty()) return D3D_OK;
  LockedTargets locked;
  HRESULT hr = LockTargets(locked);
  if (SUCCEEDED(hr)) {
    frame_.SetTargets(locked.color, locked.depth);
    const bool hides = frame_.HideUnderCopies(coveredEnds_);
    DrawRecordedFrame(frame_, workers_, copyOut);
    UnlockTargets(locked);
    if (hides && ownZBuffer_ && frame_.HidableDepthWrites()) {
      // Kept until the z-buffer is wanted or cleared whole (PayOwedDepth, ForgiveOwedDepth).
      std::swap(frame_, owed_);
      owesDepth_ = true;
      ownZBuffer_->SetPendingDrawing(this);
    }
  }
  // A frame that could not be filled in is dropped: its targets are gone.
  frame_.Reset();
  ReleaseCopySources();
  return hr;
}

}  // namespace d3d
