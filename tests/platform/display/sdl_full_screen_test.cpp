// An SDL window in full screen under X: it covers the desktop whatever the mode's size, its pixels
// follow, and leaving puts it back where it was. Skipped where no X display is reachable.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "platform/display/sdl_display.h"
#include "platform/display/sdl_window.h"

// Last: Xlib's macros would clash with names in the headers above.
#include <X11/Xlib.h>

namespace {

class SdlFullScreen : public ::testing::Test {
 protected:
  // One display for the whole suite: SDL's X11 video, stopped and started again in one process,
  // now and then reads the screen wrongly.
  static void SetUpTestSuite() {
    if (display::DisplayAvailable()) screen_ = display::CreateSdlDisplay();
  }
  static void TearDownTestSuite() { screen_.reset(); }

  void SetUp() override {
    if (!screen_) GTEST_SKIP() << "no X display";
    backend_ = screen_->CreateWindowBackend();
    window_ = static_cast<display::SdlWindow*>(backend_.get());
    window_->SetBorderless(true);
    window_->SetClientSize(320, 240);
    window_->SetPosition(100, 50);
    window_->SetShape({{0, 0, 320, 120}});
    window_->Show();
  }
  void TearDown() override { backend_.reset(); }

  static inline std::unique_ptr<app::DisplayBackend> screen_;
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

// The X server's own screen size, asked of X directly.
std::pair<int, int> XScreenSize() {
  ::Display* x11 = XOpenDisplay(nullptr);
  if (!x11) return {0, 0};
  const std::pair<int, int> size{DisplayWidth(x11, DefaultScreen(x11)), DisplayHeight(x11, DefaultScreen(x11))};
  XCloseDisplay(x11);
  return size;
}

// The fixture asks whether a display is there before it opens one; the screen must still read as
// the X server's: SDL's video started and stopped for that question would, now and then, report
// another desktop size and modes of 0 x 0.
TEST_F(SdlFullScreen, TheScreenReportsItsResolutions) {
  const auto [width, height] = XScreenSize();
  EXPECT_EQ(screen_->ScreenWidth(), width);
  EXPECT_EQ(screen_->ScreenHeight(), height);
  const std::vector<display::ScreenResolution> resolutions = display::SdlScreenResolutions();
  ASSERT_FALSE(resolutions.empty());
  bool own = false;
  for (const display::ScreenResolution& r : resolutions) {
    EXPECT_GT(r.width, 0);
    EXPECT_GT(r.height, 0);
    own |= r.width == width && r.height == height;
  }
  EXPECT_TRUE(own) << "the screen's own size is not among its resolutions";
}

}  // namespace
