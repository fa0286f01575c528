// The demo controller on the memory display with the real host, assets and music engine: start-up,
// the hit test and the buttons, keys with exact shift states, song changes, credits, frames.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>

#include "demo/assets/asset_resources.h"
#include "demo/main_form.h"
#include "platform/app/application.h"
#include "platform/d3d/d3d.h"
#include "platform/ddraw/display_system.h"
#include "platform/display/memory_display.h"
#include "platform/win/clock.h"
#include "platform/win/message_box.h"
#include "platform/win/resources.h"
#include "wdx/host.h"

namespace {

using app::TMessage;
using demo::TMainForm;

class ManualClock : public win::Clock {
 public:
  std::uint32_t now = 5000;
  std::uint32_t TickCount() override { return now; }
  void Sleep(std::uint32_t ms) override { now += ms; }
};

class Controller : public ::testing::Test {
 protected:
  // TMPDIR, the resources, the clock and the message box presenter must be in place before the
  // form exists, because the first paint at the end already unpacks files and starts the demo.
  Controller() {
    // Tests run side by side: each process unpacks into a temporary folder of its own.
    const std::string tmp = std::filesystem::temp_directory_path().string() + "/zz-controller-" + std::to_string(::getpid());
    std::filesystem::create_directories(tmp);
    setenv("TMPDIR", tmp.c_str(), 1);
    d3d::InstallInto(*machine_, d3d::DeviceOptions{2});
    previousResources_ = win::InstallProgramResources(&demo::AssetResources());
    previousClock_ = win::InstallClock(&clock_);
    // Boxes are recorded as "caption: text" instead of being shown, so a start-up error appears as
    // a failed expectation.
    previousBoxes_ = win::InstallMessageBoxPresenter(
        [this](const std::string& text, const std::string& caption, unsigned) { boxes_.push_back(caption + ": " + text); });
    auto memory = std::make_unique<display::MemoryDisplay>(1280, 1024);
    // The plain pointer is taken before ownership moves to the application, and stays usable as
    // long as application_ keeps the display.
    display_ = memory.get();
    application_.SetDisplay(std::move(memory));
    application_.Title = "NORVISK";
    application_.CreateForm(form_);
    form_->Show();
    form_->PaintIfPending();  // the first paint starts the demo
    window_ = display_->LastWindow();
  }
  // The form goes first, while the clock, resources and presenter it was created with are still
  // installed. These are then restored in reverse order of installation.
  ~Controller() override {
    delete form_;
    win::InstallMessageBoxPresenter(previousBoxes_);
    win::InstallClock(previousClock_);
    win::InstallProgramResources(previousResources_);
  }

  // A click at a client point: the pointer's hit test first, then the press and release.
  void Click(int x, int y, app::TMouseButton button = app::mbLeft) {
    // All three events are queued before any is processed, so a test sees only the state after the
    // release, never the one while the button is held.
    for (auto kind : {app::InputEvent::MouseMove, app::InputEvent::MouseDown, app::InputEvent::MouseUp}) {
      app::InputEvent e;
      e.kind = kind;
      e.window = window_;
      e.x = x;
      e.y = y;
      e.button = button;
      display_->Push(e);
    }
    application_.ProcessMessages();
  }
  // The form's handlers are called directly rather than through the display's queue, so the shift
  // state is exactly the one given.
  void Key(app::TKey key, app::TShiftState shift = 0, bool down = true) {
    app::TKey k = key;
    if (down) {
      form_->FormKeyDown(form_, k, shift);
    } else {
      form_->FormKeyUp(form_, k, shift);
    }
  }
  void Frame() {
    bool done = true;
    form_->WDirectXIdle(&application_, done);
  }

  ddraw::ScopedDisplaySystem machine_;
  ManualClock clock_;
  const win::ResourceTable* previousResources_ = nullptr;
  win::Clock* previousClock_ = nullptr;
  win::MessageBoxPresenter previousBoxes_;
  std::vector<std::string> boxes_;
  app::TApplication application_;
  display::MemoryDisplay* display_ = nullptr;
  display::MemoryWindow* window_ = nullptr;
  TMainForm* form_ = nullptr;
};

TEST_F(Controller, TheFirstPaintStartsTheDemoInItsShapedWindow) {
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
  EXPECT_TRUE(form_->WDirectX->Active());
  EXPECT_EQ(form_->ClientWidth(), 596);
  EXPECT_EQ(form_->ClientHeight(), 692);
  EXPECT_EQ(window_->Caption(), "NORVISK - Zazodi");
  EXPECT_TRUE(window_->Borderless());
  EXPECT_FALSE(window_->Shape().empty());
  // Both halves are integer divisions: 640 - 298 puts the left edge at 342, and 512 - 346 puts the
  // top at 166.
  EXPECT_EQ(form_->Left(), 1280 / 2 - 596 / 2);
  EXPECT_EQ(form_->Top(), 1024 / 2 - 692 / 2);
  EXPECT_DOUBLE_EQ(form_->State.DebugAngle, -1.0);
  EXPECT_TRUE(form_->State.SceneStarted);
  EXPECT_FALSE(form_->Panel1->Visible);
  // Only the songs are left in the temporary folder.
  for (int slot = 0; slot < demo::kTempFileCount; ++slot) {
    const bool song = slot >= 20 && slot <= 22;
    EXPECT_EQ(std::filesystem::exists(form_->TempFiles[static_cast<std::size_t>(slot)]), song) << slot;
  }
  EXPECT_EQ(form_->NfoEdit->Count(), 1316 + 9);
}

TEST_F(Controller, HitTestDragsEverywhereButInsideTheButtonRectangles) {
  // The pairs sit on either side of the rectangle borders: x 126 and 467 are inside while 125 and
  // 468 are not, and y 118 and 158 are inside while 117 and 159 are not.
  const struct {
    int x, y;
    app::LRESULT expected;
  } cases[] = {{126, 118, app::HTCLIENT}, {125, 130, app::HTCAPTION}, {200, 117, app::HTCAPTION},
               {200, 159, app::HTCAPTION}, {241, 130, app::HTCLIENT},  {300, 400, app::HTCAPTION},
               {467, 158, app::HTCLIENT},  {468, 130, app::HTCAPTION}};
  for (const auto& c : cases) {
    // The hit test takes screen coordinates. With the form at 342, 166 the client point 126, 118
    // is sent as 468, 284, and State must hold the client values again.
    const int sx = form_->Left() + c.x, sy = form_->Top() + c.y;
    EXPECT_EQ(form_->Perform(app::WM_NCHITTEST, 0, app::MakePointParam(sx, sy)), c.expected) << c.x << "," << c.y;
    EXPECT_EQ(form_->State.MouseX, c.x);
    EXPECT_EQ(form_->State.MouseY, c.y);
    // The window must drag at exactly the points where the form answers HTCAPTION.
    EXPECT_EQ(window_->Drags(sx, sy), c.expected == app::HTCAPTION);
  }
}

TEST_F(Controller, ButtonsSwitchStatesAndEdgesDoNothing) {
  Click(125, 130);  // the left edge of button 0
  EXPECT_EQ(form_->State.DemoState, 0);
  Click(180, 140, app::mbRight);  // the text viewer, with the right button
  EXPECT_EQ(form_->State.DemoState, 1);
  EXPECT_FALSE(form_->State.Buttons[0].Enabled);
  EXPECT_TRUE(form_->State.Buttons[5].Enabled);
  Click(290, 140);  // up: the flag is set while held, cleared on release
  EXPECT_FALSE(form_->State.NfoUp);
  // The same spot that opened the viewer now leads back, so what a rectangle does depends on
  // DemoState.
  Click(180, 140, app::mbMiddle);  // back
  EXPECT_EQ(form_->State.DemoState, 0);
  Click(400, 140);  // credits
  EXPECT_EQ(form_->State.DemoState, 2);
  Click(180, 140);  // ignored in the credits
  EXPECT_EQ(form_->State.DemoState, 2);
}

TEST_F(Controller, KeysActOnlyWithTheirExactShiftState) {
  Key(app::VK_UP);
  EXPECT_FALSE(form_->State.NfoUp);  // state 0
  // The state is set directly, which leaves the button flags as they were and tests the key
  // handler alone.
  form_->State.DemoState = 1;
  Key(app::VK_UP);
  EXPECT_TRUE(form_->State.NfoUp);
  Key(app::VK_UP, app::ssCtrl, false);  // released with Ctrl held: stays set
  EXPECT_TRUE(form_->State.NfoUp);
  Key(app::VK_UP, 0, false);
  EXPECT_FALSE(form_->State.NfoUp);
  Key(app::VK_DOWN, app::ssAlt);
  EXPECT_FALSE(form_->State.NfoDown);
  // An extra Shift makes this a different combination from Ctrl+D, so the debug display stays off.
  Key('D', app::ssCtrl | app::ssShift);
  EXPECT_FALSE(form_->State.ShowDebug);
  form_->State.DemoState = 2;
  Key('D', app::ssCtrl);
  Key('F', app::ssCtrl);
  EXPECT_TRUE(form_->State.ShowDebug);
  EXPECT_FALSE(form_->State.FrameSync);
  // Escape is ignored in state 2 and ends the program only after the return to state 0.
  Key(app::VK_ESCAPE);
  EXPECT_FALSE(application_.Terminated());
  form_->State.DemoState = 0;
  Key(app::VK_ESCAPE);
  EXPECT_TRUE(application_.Terminated());
  EXPECT_FALSE(form_->WDirectX->Active());
}

TEST_F(Controller, NextSongCyclesThroughTheThreeSongsAndSilence) {
  ASSERT_TRUE(form_->State.MusicOn);
  std::vector<int> songs;
  for (int i = 0; i < 4; ++i) {
    // In state 0 this point is the next-song button, while the text viewer uses it for scrolling
    // up.
    Click(290, 140);
    songs.push_back(form_->State.CurrentSong);
    EXPECT_EQ(form_->State.TitleFrames, 0);
  }
  // Song 0 plays at the start, so four clicks give 1, 2, 3 and 0 again. Entry 3 is the silent one,
  // with FileIndex -1 because it has no file.
  EXPECT_EQ(songs, (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(form_->Songs[3].FileIndex, -1);
  EXPECT_EQ(form_->Songs[3].Title, "no music");
}

TEST_F(Controller, FramesDrawTheSceneInsideTheFrameAndTheCreditsClose) {
  Frame();
  EXPECT_GE(window_->PresentCount(), 1);
  std::set<std::uint32_t> colours;
  for (int y = 200; y < 600; y += 7) {
    // Steps of 7 give 58 rows of 69 points, about 4000 samples, enough to tell a drawn scene from
    // a plain fill.
    for (int x = 60; x < 540; x += 7) colours.insert(window_->Pixel(x, y));
  }
  EXPECT_GT(colours.size(), 20u);  // the scene, not one flat colour
  form_->State.DemoState = 2;
  // The credits last through 100 frames, and the next one terminates the application.
  for (int i = 0; i < 100; ++i) Frame();
  EXPECT_FALSE(application_.Terminated());
  Frame();
  EXPECT_TRUE(application_.Terminated());
}

TEST_F(Controller, TheScrollerWaitsWhileATitleShows) {
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_DOUBLE_EQ(form_->State.ScrollPos, 689.0);
  Click(290, 140);  // next song: the title shows for 99 frames
  // The position holds for all 99 title frames, and the frame after them moves it by one, from 689
  // to 688.
  for (int i = 0; i < 99; ++i) Frame();
  EXPECT_DOUBLE_EQ(form_->State.ScrollPos, 689.0);
  Frame();
  EXPECT_DOUBLE_EQ(form_->State.ScrollPos, 688.0);
}

}  // namespace
