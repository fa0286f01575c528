// The capture mode's input scripts and its virtual clock.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/display/capture_display.h"
#include "platform/display/input_script.h"

namespace {

TEST(InputScript, ReadsKeysWithCtrlPointerEventsAndComments) {
  std::istringstream in(
      "# a comment line\n"
      "30 move 180 140\n"
      "31 down 180 140   # press\n"
      "\n"
      "10 key ctrl+d\n"
      "12 key ctrl F\n"
      "32 up 180 140\n"
      "40 key Escape\n");
  std::vector<display::ScriptEvent> events = display::ParseInputScript(in);
  // The three key lines give a KeyDown and a KeyUp apiece and the three pointer lines one event
  // apiece, so 3 * 2 + 3 = 9. Comment and blank lines give none. After sorting, 0 to 3 are the
  // ctrl keys, 4 to 6 the pointer and 7 to 8 Escape.
  ASSERT_EQ(events.size(), 9u);
  EXPECT_EQ(events[0].frame, 10);  // sorted by frame
  EXPECT_EQ(events[0].event.kind, app::InputEvent::KeyDown);
  EXPECT_EQ(events[0].event.key, 'D');
  EXPECT_EQ(events[0].event.shift, app::ssCtrl);
  EXPECT_EQ(events[1].event.kind, app::InputEvent::KeyUp);
  EXPECT_EQ(events[2].event.key, 'F');
  EXPECT_EQ(events[4].event.kind, app::InputEvent::MouseMove);
  EXPECT_EQ(events[5].event.x, 180);
  EXPECT_EQ(events[5].event.kind, app::InputEvent::MouseDown);
  EXPECT_EQ(events[7].event.key, app::VK_ESCAPE);
  EXPECT_EQ(events[7].event.shift, 0);
}

TEST(InputScript, RefusesWhatItCannotReadNamingTheLine) {
  for (const char* bad : {"x key a\n", "5 jump 1 2\n", "5 key f13\n", "5 move 10\n", "-1 key a\n", "5\n"}) {
    std::istringstream in(std::string("1 key a\n") + bad);
    try {
      display::ParseInputScript(in);
      ADD_FAILURE() << bad;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
    }
  }
}

TEST(VirtualClock, AdvancesOneSixtiethOfASecondPerFrameAndIgnoresSleep) {
  display::VirtualClock clock;
  clock.SetFrame(59);
  // 59 * 1000 / 60 is 983.33, and the fraction is dropped; frame 60 lands exactly on 1000.
  EXPECT_EQ(clock.TickCount(), 983u);
  clock.Sleep(17);
  EXPECT_EQ(clock.TickCount(), 983u);
  clock.SetFrame(60);
  EXPECT_EQ(clock.TickCount(), 1000u);
}

}  // namespace
