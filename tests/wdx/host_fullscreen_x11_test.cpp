// The host in full screen on a real X display: with the machine built from the screen's modes and
// the screen's own size chosen, the owner's window becomes that size while the host runs, frames
// are flipped into it, and the stop gives the window back its place and size. Skipped without X.
#include <gtest/gtest.h>

#include <optional>

#include "host_fixture.h"
#include "platform/display/sdl_display.h"
#include "platform/display/sdl_window.h"

namespace {

class HostFullScreenOnX : public wdx_test::HostFixture {
 protected:
  void SetUp() override {
    if (!display::DisplayAvailable()) GTEST_SKIP() << "no X display";
    application_.SetDisplay(display::CreateSdlDisplay());
    display_ = nullptr;  // the memory display is gone
    width_ = application_.Display()->ScreenWidth();
    height_ = application_.Display()->ScreenHeight();
    std::vector<ddraw::DisplayMode> resolutions;
    for (const display::ScreenResolution& r : display::SdlScreenResolutions()) {
      resolutions.push_back({static_cast<win::DWORD>(r.width), static_cast<win::DWORD>(r.height), 0});
    }
    const ddraw::DisplayMode desktop{static_cast<win::DWORD>(width_), static_cast<win::DWORD>(height_), 32};
    screenMachine_.emplace(ddraw::MachineSettings::ForScreen(desktop, resolutions));
    d3d::InstallInto(**screenMachine_, d3d::DeviceOptions{1});
    form_->SetBorderStyle(app::bsSizeable);
    form_->Show();
  }

  std::optional<ddraw::ScopedDisplaySystem> screenMachine_;
  int width_ = 0, height_ = 0;
};

TEST_F(HostFullScreenOnX, TheWindowTakesTheModeSizeWhileRunningAndGetsItsOwnBack) {
  MakeHost(false);
  host_->dxVideoMode = wdx::dxvmOnlyFullScreen;
  host_->SetBacksurfaces(1);
  host_->Loaded();
  const std::string mode = std::to_string(width_) + " x " + std::to_string(height_) + " x 32";
  for (int i = 0; i < host_->VideoModeCount(); ++i) {
    if (host_->GetVideoModeText(i) == mode) host_->SetVideoModeIndex(i);
  }
  ASSERT_EQ(host_->GetVideoModeText(host_->VideoModeIndex()), mode);
  auto& window = static_cast<display::SdlWindow&>(*form_->Handle());
  const win::RECT windowed = window.ClientRectOnScreen();

  host_->StartAll();
  ASSERT_TRUE(host_->Active());
  EXPECT_TRUE(window.FullScreen());
  EXPECT_EQ(window.ClientRectOnScreen(), (win::RECT{0, 0, width_, height_}));
  for (int frame = 0; frame < 3; ++frame) {
    host_->ClearViewPort(0xFF204060u);
    host_->Flip();
  }
  host_->StopAll();
  EXPECT_FALSE(window.FullScreen());
  EXPECT_EQ(window.ClientRectOnScreen(), windowed);
  EXPECT_EQ((*screenMachine_)->CurrentMode(), (*screenMachine_)->Settings().desktopMode);
}

}  // namespace
