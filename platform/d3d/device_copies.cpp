// Copies onto the render target that join the recording, and the depth owed under them (see
// device.h and recorded_copy.h).
#include "platform/d3d/device.h"
#include "platform/d3d/frame_drawing.h"
#include "platform/ddraw/surface.h"

namespace d3d {

bool Device::TakeCopy(const ddraw::OwedCopy& copy) {
  // The surface has checked that no other recording reads the source.
  ddraw::Surface& source = copy.source;
  // The kept draws come before the copy.
  pending_.Resolve(frame_, workers_);
  frame_.AddCopy({win::ComPtr<ddraw::Surface>::Share(&source), source.ContentVersion(), copy.sourcePixels, &copy.sourceCodec,
                  &copy.targetCodec, copy.to, copy.from, copy.options});
  if (source.PendingReader() != this) {
    source.SetPendingReader(this);
    copySources_.push_back(win::ComPtr<ddraw::Surface>::Share(&source));
  }
  return true;
}

void Device::FinishCopies() {
  if (frame_.HasCopies()) FlushKeepingError();
}

void Device::ReleaseCopySources() {
  for (const auto& source : copySources_) {
    if (source->PendingReader() == this) source->SetPendingReader(nullptr);
  }
  copySources_.clear();
}

void Device::PayOwedDepth() {
  if (!owesDepth_) return;
  owesDepth_ = false;
  ownZBuffer_->SetPendingDrawing(nullptr);
  pending_.Settle();  // the owed drawing takes every render thread
  ddraw::DDSURFACEDESC2 desc;
  desc.dwSize = ddraw::kSurfaceDescSize;
  // A z-buffer that cannot be locked is lost, and its contents with it.
  if (SUCCEEDED(zBuffer_->Lock(nullptr, &desc, ddraw::DDLOCK_WAIT, nullptr))) {
    scratchColor_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    const ColorTarget scratch{reinterpret_cast<std::uint8_t*>(scratchColor_.data()), width_ * 4, width_, height_, layout_};
    owed_.SetTargets(scratch, {static_cast<std::uint8_t*>(desc.lpSurface), desc.lPitch, depthBytes_, depthMask_});
    DrawOwedDepth(owed_, workers_);
    zBuffer_->Unlock(nullptr);
  }
  owed_.Reset();
}

void Device::ForgiveOwedDepth() {
  if (!owesDepth_) return;
  owesDepth_ = false;
  ownZBuffer_->SetPendingDrawing(nullptr);
  owed_.Reset();
}

bool Device::ClearsAllDepth(DWORD count, const D3DRECT* rects, DWORD flags, const D3DRECT& viewport) const {
  if (!(flags & D3DCLEAR_ZBUFFER)) return false;
  auto whole = [this](const D3DRECT& r) { return r.x1 <= 0 && r.y1 <= 0 && r.x2 >= width_ && r.y2 >= height_; };
  if (!whole(viewport)) return false;
  if (count == 0) return true;
  for (DWORD i = 0; i < count; ++i) {
    if (whole(rects[i])) return true;
  }
  return false;
}

}  // namespace d3d
