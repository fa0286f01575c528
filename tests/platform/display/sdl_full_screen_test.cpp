// An SDL window in full screen under X: it covers the desktop whatever the mode's size, its pixels
// follow, and leaving puts it back where it was. Skipped where no X display is reachable.
#include <gtest/gtest.h>

#include "platform/display/sdl_display.h"
#include "platform/display/sdl_window.h"

namespace {

class SdlFullScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display::DisplayAvailable()) GTEST_SKIP() << "no X display";
    screen_ = display::CreateSdlDisplay();
    backend_ = screen_->CreateWindowBackend();
    window_ = static_cast<display::SdlWindow*>(backend_.get());
    window_->SetBorderless(true);
    window_->SetClientSize(320, 240);
    window_->SetPosition(100, 50);
    window_->SetShape({{0, 0, 320, 120}});
    window_->Show();
  }
  void TearDown() override {
    backend_.reset();
    screen_.reset();
  }

  std::unique_ptr<app::DisplayBackend> screen_;
  std::unique_ptr<app::WindowBackend> backend_;
  display::SdlWindow* window_ = nullptr;
};

TEST_F(SdlFullScreen, TheWindowCoversTheScreenInEveryModeAndComesBack) {
  const win::RECT screen{0, 0, screen_->ScreenWidth(), screen_->ScreenHeight()};
  const win::RECT windowed = window_->ClientRectOnScreen();
  // The screen's own size, and a size no screen has: both cover the desktop.
  const int sizes[][2] = {{screen.right, screen.bottom}, {641, 479}};
  for (const auto& size : sizes) {
    ASSERT_TRUE(window_->EnterFullScreen(size[0], size[1], 32)) << size[0] << "x" << size[1];
    EXPECT_TRUE(window_->FullScreen());
    EXPECT_EQ(window_->ClientRectOnScreen(), screen) << size[0] << "x" << size[1];
    const win::ClientPixels pixels = window_->LockClientPixels();
    EXPECT_EQ(pixels.width, screen.right);
    EXPECT_EQ(pixels.height, screen.bottom);
    window_->PresentClientPixels(win::RECT{});
  }
  window_->LeaveFullScreen();
  EXPECT_FALSE(window_->FullScreen());
  EXPECT_EQ(window_->ClientRectOnScreen(), windowed);
  window_->LeaveFullScreen();  // not full screen: nothing happens
  EXPECT_EQ(window_->ClientRectOnScreen(), windowed);
}

TEST_F(SdlFullScreen, TheScreenReportsItsResolutions) {
  const std::vector<display::ScreenResolution> resolutions = display::SdlScreenResolutions();
  ASSERT_FALSE(resolutions.empty());
  for (const display::ScreenResolution& r : resolutions) {
    EXPECT_GT(r.width, 0);
    EXPECT_GT(r.height, 0);
  }
}

}  // namespace
