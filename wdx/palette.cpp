// The grey-ramp palette and the window-bound clipper components.
#include "wdx/palette.h"

#include "wdx/clipper.h"
#include "wdx/host.h"

namespace wdx {

TWDirectDrawPalette::TWDirectDrawPalette(app::TComponent* owner) : TComponent(owner) {
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<std::uint8_t>(i);
    Entries[i] = {v, v, v, 0};
  }
}

void TWDirectDrawPalette::Start(TWDirectX* host) {
  host_ = host;
  if (active_) return;
  if (host_->LogType == dxlogAll) host_->WriteLog("TWDirectDrawPalette.Start");
  host_->CreatePalette(Entries, palette_);
  active_ = true;
}

// The line is written even when the palette was not active; one never started does nothing.
void TWDirectDrawPalette::Stop() {
  active_ = false;
  palette_.Reset();
  if (host_ && host_->LogType == dxlogAll) host_->WriteLog("TWDirectDrawPalette.Stopped");
}

void TWDirectDrawClipper::Start(TWDirectX* host) {
  host_ = host;
  if (active_) return;
  if (host_->LogType == dxlogAll) host_->WriteLog("TWDirectDrawClipper.Start");
  host_->CreateClipper(clipper_);
  active_ = true;
}

void TWDirectDrawClipper::Stop() {
  active_ = false;
  clipper_.Reset();
  if (host_ && host_->LogType == dxlogAll) host_->WriteLog("TWDirectDrawClipper.Stopped");
}

void TWDirectDrawClipper::SetHWnd(win::HWND window) {
  if (active_) clipper_->SetHWnd(0, window);
}

}  // namespace wdx
