// TWDirectDrawClipper: a DirectDraw clipper bound to a window, created at the host's start; the
// demo attaches it to the primary surface so presenting stays inside the window.
#pragma once

#include "platform/app/component.h"
#include "platform/ddraw/ddraw.h"
#include "wdx/hosted_component.h"

namespace wdx {

class TWDirectDrawClipper : public app::TComponent, public THostedComponent {
 public:
  using TComponent::TComponent;
  HostedKind Kind() const override { return HostedKind::Clipper; }
  void Start(TWDirectX* host) override;
  void Stop() override;
  void SetHWnd(win::HWND window);
  bool Active() const { return active_; }
  ddraw::IDirectDrawClipper* Clipper() const { return clipper_.Get(); }

 private:
  TWDirectX* host_ = nullptr;
  bool active_ = false;
  win::ComPtr<ddraw::IDirectDrawClipper> clipper_;
};

}  // namespace wdx
