// The cooperative window in full screen: exclusive mode with a display mode makes it cover the
// screen in that mode; restoring the mode or leaving exclusive mode gives it back. Also the
// machine built from the screen's resolutions.
#include <gtest/gtest.h>

#include "tests/platform/ddraw/ddraw_fixture.h"

namespace ddraw {
namespace {

using namespace testing_support;

constexpr DWORD kExclusive = DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_NOWINDOWCHANGES | DDSCL_EXCLUSIVE;

class FullScreenWindowTest : public DirectDrawTest {
 protected:
  using Calls = std::vector<std::string>;
  FakeWindow window_{win::RECT{10, 20, 330, 260}};
};

TEST_F(FullScreenWindowTest, ModesFollowTheWindowUntilTheDesktopModeIsBack) {
  ASSERT_EQ(dd_->SetCooperativeLevel(&window_, kExclusive), DD_OK);
  EXPECT_EQ(window_.fullScreenCalls, Calls{});  // exclusive mode alone keeps the window as it is
  ASSERT_EQ(dd_->SetDisplayMode(640, 480, 16, 0, 0), DD_OK);
  ASSERT_EQ(dd_->SetDisplayMode(800, 600, 32, 0, 0), DD_OK);
  EXPECT_EQ(window_.fullScreenCalls, (Calls{"enter 640x480x16", "enter 800x600x32"}));
  ASSERT_EQ(dd_->RestoreDisplayMode(), DD_OK);
  ASSERT_EQ(dd_->RestoreDisplayMode(), DD_OK);
  ASSERT_EQ(dd_->SetCooperativeLevel(&window_, DDSCL_NORMAL), DD_OK);
  EXPECT_EQ(window_.fullScreenCalls, (Calls{"enter 640x480x16", "enter 800x600x32", "leave"}));
  EXPECT_EQ(machine_->CurrentMode(), machine_->Settings().desktopMode);
}

TEST_F(FullScreenWindowTest, TheDesktopModeItselfAlsoCoversTheScreen) {
  ASSERT_EQ(dd_->SetCooperativeLevel(&window_, kExclusive), DD_OK);
  ASSERT_EQ(dd_->SetDisplayMode(1024, 768, 32, 0, 0), DD_OK);
  EXPECT_EQ(window_.fullScreenCalls, Calls{"enter 1024x768x32"});
}

TEST_F(FullScreenWindowTest, LeavingExclusiveModeGivesTheWindowBackAndTakingItAgainCoversTheScreen) {
  ASSERT_EQ(dd_->SetCooperativeLevel(&window_, kExclusive), DD_OK);
  ASSERT_EQ(dd_->SetDisplayMode(640, 480, 8, 0, 0), DD_OK);
  ASSERT_EQ(dd_->SetCooperativeLevel(&window_, DDSCL_NORMAL), DD_OK);
  EXPECT_EQ(window_.fullScreenCalls, (Calls{"enter 640x480x8", "leave"}));
  // Exclusive again with the mode still set: the window covers the screen in it once more.
  ASSERT_EQ(dd_->SetCooperativeLevel(&window_, kExclusive), DD_OK);
  ASSERT_EQ(dd_->SetCooperativeLevel(&window_, kExclusive), DD_OK);  // already there: no second call
  EXPECT_EQ(window_.fullScreenCalls, (Calls{"enter 640x480x8", "leave", "enter 640x480x8"}));
  // Releasing DirectDraw gives the desktop mode back but leaves the window, which may be gone, alone.
  dd_.Reset();
  EXPECT_EQ(window_.fullScreenCalls.size(), 3u);
  EXPECT_EQ(machine_->CurrentMode(), machine_->Settings().desktopMode);
}

TEST_F(FullScreenWindowTest, AModeSetWithoutExclusiveModeLeavesTheWindowAlone) {
  ASSERT_EQ(dd_->SetCooperativeLevel(&window_, DDSCL_NORMAL), DD_OK);
  ASSERT_EQ(dd_->SetDisplayMode(640, 480, 16, 0, 0), DD_OK);
  ASSERT_EQ(dd_->RestoreDisplayMode(), DD_OK);
  EXPECT_EQ(window_.fullScreenCalls, Calls{});
}

TEST_F(FullScreenWindowTest, AModeTheWindowRefusesIsNotSetAndLosesNoSurface) {
  auto video = Create(Describe(8, 8, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY));
  ASSERT_EQ(dd_->SetCooperativeLevel(&window_, kExclusive), DD_OK);
  window_.refuseFullScreen = true;
  EXPECT_EQ(dd_->SetDisplayMode(640, 480, 16, 0, 0), DDERR_INVALIDMODE);
  EXPECT_EQ(machine_->CurrentMode(), machine_->Settings().desktopMode);
  EXPECT_EQ(video->IsLost(), DD_OK);
  // Nothing was entered, so nothing is left.
  ASSERT_EQ(dd_->RestoreDisplayMode(), DD_OK);
  EXPECT_EQ(window_.fullScreenCalls, Calls{"enter 640x480x16"});
}

TEST_F(FullScreenWindowTest, TakingExclusiveModeOnAnotherWindowGivesTheFirstOneBack) {
  FakeWindow other(win::RECT{0, 0, 100, 100});
  ASSERT_EQ(dd_->SetCooperativeLevel(&window_, kExclusive), DD_OK);
  ASSERT_EQ(dd_->SetDisplayMode(800, 600, 16, 0, 0), DD_OK);
  ASSERT_EQ(dd_->SetCooperativeLevel(&other, kExclusive), DD_OK);
  EXPECT_EQ(window_.fullScreenCalls, (Calls{"enter 800x600x16", "leave"}));
  EXPECT_EQ(other.fullScreenCalls, Calls{"enter 800x600x16"});
  ASSERT_EQ(dd_->RestoreDisplayMode(), DD_OK);
  EXPECT_EQ(other.fullScreenCalls, (Calls{"enter 800x600x16", "leave"}));
}

TEST(MachineForScreen, OffersEveryDepthAtTheScreensResolutionsAndTheClassicOnesThatFit) {
  const MachineSettings settings =
      MachineSettings::ForScreen(DisplayMode{1280, 1024, 32}, {{1280, 1024, 24}, {800, 600, 24}, {0, 0, 0}});
  EXPECT_EQ(settings.desktopMode, (DisplayMode{1280, 1024, 32}));
  std::vector<DisplayMode> expected;
  for (DWORD bits : {8u, 16u, 24u, 32u}) {
    for (auto [w, h] : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}, {1280u, 1024u}}) {
      expected.push_back({w, h, bits});
    }
  }
  EXPECT_EQ(settings.fullScreenModes, expected);
  EXPECT_TRUE(settings.hardwareCaps.dwCaps2 & DDCAPS2_CANRENDERWINDOWED);
}

TEST(MachineForScreen, ASmallScreenGetsOnlyTheClassicModesThatFit) {
  const MachineSettings settings = MachineSettings::ForScreen(DisplayMode{800, 600, 32}, {});
  std::vector<DisplayMode> sizes;
  for (const DisplayMode& mode : settings.fullScreenModes) {
    if (mode.bitsPerPixel == 16) sizes.push_back(mode);
  }
  EXPECT_EQ(sizes, (std::vector<DisplayMode>{{640, 480, 16}, {800, 600, 16}}));
}

}  // namespace
}  // namespace ddraw
