// TWDirectDrawPalette: a 256-entry DirectDraw palette holding a grey ramp, made at the host's start.
#pragma once

#include "platform/app/component.h"
#include "platform/ddraw/ddraw.h"
#include "wdx/hosted_component.h"

namespace wdx {

class TWDirectDrawPalette : public app::TComponent, public THostedComponent {
 public:
  explicit TWDirectDrawPalette(app::TComponent* owner);
  HostedKind Kind() const override { return HostedKind::Palette; }
  void Start(TWDirectX* host) override;
  void Stop() override;
  bool Active() const { return active_; }
  ddraw::IDirectDrawPalette* Palette() const { return palette_.Get(); }

  ddraw::PALETTEENTRY Entries[256];

 private:
  TWDirectX* host_ = nullptr;
  bool active_ = false;
  win::ComPtr<ddraw::IDirectDrawPalette> palette_;
};

}  // namespace wdx
