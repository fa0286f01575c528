// Flipping the full-screen chain and showing the front buffer in the cooperative window
// (scaled to its client area when the sizes differ).
#include "platform/ddraw/surface.h"

#include <algorithm>

namespace ddraw {

HRESULT Surface::Flip(IDirectDrawSurface7* targetOverride, DWORD) {
  if (HRESULT fault = device_->Fault("IDirectDrawSurface7::Flip"); fault != DD_OK) return fault;
  if (flipChain_.empty()) return DDERR_NOTFLIPPABLE;
  SettlePixels();
  for (const auto& back : flipChain_) back->SettlePixels();
  if (Lost()) return DDERR_SURFACELOST;
  if (Busy()) return DDERR_SURFACEBUSY;
  for (const auto& back : flipChain_) {
    if (back->Busy()) return DDERR_SURFACEBUSY;
  }
  if (targetOverride) {
    Surface* target = From(targetOverride);
    auto it = std::find_if(flipChain_.begin(), flipChain_.end(), [target](const auto& s) { return s.Get() == target; });
    if (it == flipChain_.end()) return DDERR_INVALIDPARAMS;
    std::swap(memory_, (*it)->memory_);
    (*it)->BindPixels();
  } else {
    // The memory moves, the surfaces stay: the front shows the first back buffer's pixels, each
    // back buffer takes the next one's, and the last receives the old front.
    std::swap(memory_, flipChain_.front()->memory_);
    for (std::size_t i = 0; i + 1 < flipChain_.size(); ++i) std::swap(flipChain_[i]->memory_, flipChain_[i + 1]->memory_);
    for (auto& back : flipChain_) back->BindPixels();
  }
  ++contentVersion_;
  for (auto& back : flipChain_) ++back->contentVersion_;
  BindPixels();
  PresentToWindow();
  return DD_OK;
}

void Surface::PresentToWindow() {
  HWND window = device_->window;
  if (!window || !pixels_.bits) return;
  const gdi::PixelBuffer target = ClientBuffer(window->LockClientPixels());
  if (!target.bits) {
    window->PresentClientPixels(win::RECT{});
    return;
  }
  const gdi::PixelCodec targetCodec(target.format);
  const win::RECT whole = gdi::Bounds(target);
  gdi::CopyPixels(target, targetCodec, whole, whole, gdi::PixelSource{pixels_, codec_}, Bounds(), gdi::CopyOptions{});
  window->PresentClientPixels(whole);
}

}  // namespace ddraw
