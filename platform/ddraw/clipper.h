// A DirectDraw clipper bound to a window: blits to the primary surface through it are clipped
// to that window's client area.
#pragma once

#include <memory>

#include "platform/ddraw/device_state.h"

namespace ddraw {

class Clipper final : public win::ComObject<IDirectDrawClipper> {
 public:
  explicit Clipper(std::shared_ptr<DeviceState> device) : device_(std::move(device)), live_(device_->display) {}

  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT SetHWnd(DWORD flags, HWND window) override;
  HRESULT GetHWnd(HWND* window) override;

  HWND Window() const { return window_; }

 private:
  std::shared_ptr<DeviceState> device_;
  LiveToken live_;
  HWND window_ = nullptr;
};

}  // namespace ddraw
