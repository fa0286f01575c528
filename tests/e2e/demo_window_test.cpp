// The demo in a real window: its size and shape as the X server holds them, the scene inside the
// frame, a click on the credits button reaching the program, and Escape ending it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "demo/assets/asset_resources.h"
#include "shaper/form_shaper.h"
#include "wdx/common/bmp_reader.h"
#include "x11_session.h"

namespace {

constexpr int kWidth = 596;
constexpr int kHeight = 692;
constexpr int kStartMs = 120000;  // the sanitizer build starts slowly on a busy machine

class DemoWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (scripts/test runs these tests under Xvfb)";
    ASSERT_TRUE(session_.Open());
  }
  // Tests run side by side: each finds the window of its own program.
  unsigned long WaitForDemo(const e2e::DemoProcess& demo) {
    return session_.FindWindow("NORVISK - Zazodi", demo.Pid(), kStartMs);
  }

  e2e::X11Session session_;
};

// The pixels inside a union of rectangles.
std::vector<bool> Coverage(const std::vector<e2e::Rect>& rects) {
  std::vector<bool> inside(static_cast<std::size_t>(kWidth) * kHeight, false);
  for (const e2e::Rect& r : rects)
    for (int y = r.y; y < r.y + r.height; ++y)
      for (int x = r.x; x < r.x + r.width; ++x)
        if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) inside[static_cast<std::size_t>(y) * kWidth + x] = true;
  return inside;
}

TEST_F(DemoWindow, ShapedWindowShowsTheSceneAndTheCreditsEndTheProgram) {
  e2e::DemoProcess demo;
  const unsigned long window = WaitForDemo(demo);
  ASSERT_NE(window, 0u) << "the demo window did not appear";
  // The start resizes the window from its creation size: wait for the final geometry.
  e2e::Rect geometry{};
  for (int i = 0; i < 600 && (geometry.width != kWidth || geometry.height != kHeight); ++i) {
    geometry = session_.Geometry(window);
    usleep(100000);
  }
  EXPECT_EQ(geometry.width, kWidth);
  EXPECT_EQ(geometry.height, kHeight);

  auto mask = demo::AssetResources().Find("BITMAP", "MASK");
  ASSERT_TRUE(mask.has_value());
  auto expected = shaper::CreateRegionFromBitmap(*wdx::ReadBmp(*mask, "MASK"));
  ASSERT_TRUE(expected.has_value());
  std::vector<e2e::Rect> expectedRects;
  for (const win::RECT& r : *expected) expectedRects.push_back({r.left, r.top, r.Width(), r.Height()});
  EXPECT_EQ(Coverage(session_.BoundingShape(window)), Coverage(expectedRects));

  // The scene inside the frame's window: many colours, not one flat fill.
  std::set<std::uint32_t> colours;
  for (int attempt = 0; attempt < 600 && colours.size() <= 50; ++attempt) {
    usleep(100000);
    colours.clear();
    std::vector<std::uint32_t> pixels = session_.Pixels(window, kWidth, kHeight);
    for (int y = 250; y < 600 && !pixels.empty(); y += 5)
      for (int x = 80; x < 520; x += 5) colours.insert(pixels[static_cast<std::size_t>(y) * kWidth + x]);
  }
  EXPECT_GT(colours.size(), 50u);

  // The credits button: the click reaches the form, the credits run 100 frames, the program ends.
  ASSERT_TRUE(e2e::XdoTool("mousemove --window " + std::to_string(window) + " 400 140 click 1"));
  EXPECT_EQ(demo.WaitExit(kStartMs), std::optional<int>(0));
}

TEST_F(DemoWindow, EscapeEndsTheProgram) {
  e2e::DemoProcess demo;
  const unsigned long window = WaitForDemo(demo);
  ASSERT_NE(window, 0u);
  std::optional<int> code;
  for (int attempt = 0; attempt < 60 && !code; ++attempt) {
    e2e::XdoTool("windowfocus " + std::to_string(window));
    e2e::XdoTool("key Escape");
    code = demo.WaitExit(1000);
  }
  EXPECT_EQ(code, std::optional<int>(0));
}

}  // namespace
