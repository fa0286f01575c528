// The demo in a real window on the test run's X server, driven with xdotool: its size and shape,
// the scene behind the painted frame, the buttons' highlight under the pointer, the song title,
// the waving text viewer with its scrolling and the way back, and both ways the program ends by
// itself (the credits, Escape), each with exit code 0. Every wait polls the window up to a deadline: the
// sanitizer build on a loaded machine draws a few frames a second at worst.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "demo/assets/asset_resources.h"
#include "demo/texts.h"
#include "demo_layout.h"
#include "shaper/form_shaper.h"
#include "wdx/common/bmp_reader.h"
#include "x11_session.h"

namespace {

using e2e::kButtons;
using e2e::kClientHeight;
using e2e::kClientWidth;
using e2e::Picture;

constexpr int kStartMs = 120000;  // the sanitizer build starts slowly on a busy machine
constexpr int kWaitMs = 60000;
// A point on the frame's name plate, inside the window's shape and away from every button: the
// pointer rests there, so the window keeps receiving its motion.
constexpr int kRestX = 300, kRestY = 75;

class DemoWindow : public ::testing::Test {
 protected:
  static const Picture& Overlay() {
    static const Picture overlay = e2e::DemoBitmap("BITMAP", "overlay");
    return overlay;
  }
  static const Picture& Font() {
    static const Picture font = e2e::DemoBitmap("BITMAP", "font");
    return font;
  }
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (scripts/test runs these tests under Xvfb)";
    ASSERT_TRUE(session_.Open());
  }

  // Each test finds the window of its own program (another's may still be closing), once the start
  // has given it its final size.
  unsigned long WaitForDemo(const e2e::DemoProcess& demo) {
    const unsigned long window = session_.FindWindow("NORVISK - Zazodi", demo.Pid(), kStartMs);
    e2e::Rect geometry{};
    for (long long deadline = e2e::NowMs() + kStartMs;
         window && (geometry.width != kClientWidth || geometry.height != kClientHeight) && e2e::NowMs() < deadline;
         e2e::PauseMs(100))
      geometry = session_.Geometry(window);
    return window;
  }
  template <typename Wanted>
  Picture WaitFor(unsigned long window, Wanted wanted, int timeoutMs = kWaitMs) {
    return session_.WaitFor(window, kClientWidth, kClientHeight, timeoutMs, wanted);
  }
  static bool Scene(int x, int y) { return Overlay().At(x, y) == e2e::kOverlayKey; }

  // Pointer input goes to the window under the pointer; keys need the input focus, which a bare X
  // server gives only on request.
  void PointAt(unsigned long window, int x, int y) {
    e2e::XdoTool("mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " + std::to_string(y));
  }
  void ClickButton(unsigned long window, int button) {
    PointAt(window, kButtons[button].CentreX(), kButtons[button].CentreY());
    e2e::XdoTool("click 1");
  }
  void Key(unsigned long window, const std::string& action, const std::string& key) {
    e2e::XdoTool("windowfocus " + std::to_string(window));
    e2e::XdoTool(action + " " + key);
  }
  std::optional<int> PressEscapeUntilExit(unsigned long window, e2e::DemoProcess& demo) {
    std::optional<int> code;
    for (long long deadline = e2e::NowMs() + kWaitMs; !code && e2e::NowMs() < deadline;) {
      Key(window, "key", "Escape");
      code = demo.WaitExit(1000);
    }
    return code;
  }

  // How much of the button's image (normal or highlighted) the window shows in its rectangle.
  static double ButtonMatch(const Picture& picture, int button, bool hovered) {
    const e2e::DemoButton& b = kButtons[button];
    const Picture image = e2e::DemoBitmap("IMAGE", hovered ? b.hoverImage : b.normalImage);
    return e2e::MatchFraction(picture, image, e2e::kButtonKey, b.area.x, b.area.y, [](int, int) { return true; });
  }
  // How much of `text`, drawn centred at y with the bitmap font, the window shows over the scene.
  static double FontTextMatch(const Picture& picture, std::string_view text, int y) {
    int x = kClientWidth / 2 - demo::TextWidth(text) / 2;
    std::size_t compared = 0, equal = 0;
    for (char ch : text) {
      const int c = static_cast<unsigned char>(ch), width = demo::GlyphWidths[static_cast<std::size_t>(c)];
      for (int gy = 0; gy < Font().height; ++gy)
        for (int gx = 0; gx < width; ++gx) {
          const std::uint32_t glyph = Font().At(32 * c + gx, gy);
          if (glyph == e2e::kFontKey || !Scene(x + gx, y + gy)) continue;
          ++compared;
          equal += picture.At(x + gx, y + gy) == glyph ? 1 : 0;
        }
      x += width;
    }
    return compared == 0 ? 0.0 : static_cast<double>(equal) / static_cast<double>(compared);
  }
  static std::size_t NfoPixels(const Picture& picture) {
    return e2e::CountColour(picture, e2e::kSceneBox, e2e::kNfoTextColour);
  }

  e2e::X11Session session_;
};

// The pixels inside a union of rectangles.
std::vector<bool> Coverage(const std::vector<e2e::Rect>& rects) {
  std::vector<bool> inside(static_cast<std::size_t>(kClientWidth) * kClientHeight, false);
  for (const e2e::Rect& r : rects)
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, kClientHeight); ++y)
      for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, kClientWidth); ++x)
        inside[static_cast<std::size_t>(y) * kClientWidth + x] = true;
  return inside;
}

// The distinct colours of the scene's points on a 5-pixel grid.
std::size_t SceneColours(const Picture& picture, const Picture& overlay) {
  std::set<std::uint32_t> colours;
  for (int y = 0; y < kClientHeight; y += 5)
    for (int x = 0; x < kClientWidth; x += 5)
      if (overlay.At(x, y) == e2e::kOverlayKey) colours.insert(picture.At(x, y));
  return colours.size();
}

TEST_F(DemoWindow, ShapedWindowShowsTheSceneAndTheCreditsEndTheProgram) {
  e2e::DemoProcess demo;
  const unsigned long window = WaitForDemo(demo);
  ASSERT_NE(window, 0u) << "the demo window did not appear";
  const e2e::Rect geometry = session_.Geometry(window);
  EXPECT_EQ(geometry.width, kClientWidth);
  EXPECT_EQ(geometry.height, kClientHeight);

  auto mask = demo::AssetResources().Find("BITMAP", "MASK");
  ASSERT_TRUE(mask.has_value());
  auto expected = shaper::CreateRegionFromBitmap(*wdx::ReadBmp(*mask, "MASK"));
  ASSERT_TRUE(expected.has_value());
  std::vector<e2e::Rect> expectedRects;
  for (const win::RECT& r : *expected) expectedRects.push_back({r.left, r.top, r.Width(), r.Height()});
  const std::vector<bool> shape = Coverage(session_.BoundingShape(window));
  EXPECT_EQ(shape, Coverage(expectedRects));

  // The painted frame lies over the scene pixel for pixel wherever the window is shaped and no
  // button covers it; through its key colour the scene shows, in many colours, not one flat fill.
  auto frameMatch = [&](const Picture& p) {
    return e2e::MatchFraction(p, Overlay(), e2e::kOverlayKey, 0, 0, [&](int x, int y) {
      const bool underButton = kButtons[0].area.Contains(x, y) || kButtons[1].area.Contains(x, y) || kButtons[2].area.Contains(x, y);
      return shape[static_cast<std::size_t>(y) * kClientWidth + x] && !underButton;
    });
  };
  const Picture shown = WaitFor(window, [&](const Picture& p) { return frameMatch(p) == 1.0 && SceneColours(p, Overlay()) > 50; });
  ASSERT_FALSE(shown.Empty());
  EXPECT_EQ(frameMatch(shown), 1.0);
  EXPECT_GT(SceneColours(shown, Overlay()), 50u);

  // The credits button: the click reaches the form, the credits show without the buttons for 100
  // frames (at most 60 a second, so there is time to see them), then the program ends.
  ClickButton(window, e2e::kCredits);
  const Picture credits = WaitFor(window, [&](const Picture& p) { return FontTextMatch(p, "- code and 3d -", 230) > 0.99; });
  EXPECT_GT(FontTextMatch(credits, "- code and 3d -", 230), 0.99) << "no credits";
  EXPECT_LT(ButtonMatch(credits, e2e::kCredits, true), 0.5) << "buttons drawn over the credits";
  EXPECT_EQ(demo.WaitExit(kStartMs), std::optional<int>(0));
}

TEST_F(DemoWindow, ButtonsLightUpUnderThePointerAndNextSongShowsItsTitle) {
  e2e::DemoProcess demo;
  const unsigned long window = WaitForDemo(demo);
  ASSERT_NE(window, 0u);
  PointAt(window, kRestX, kRestY);
  for (int button : {e2e::kReadNfo, e2e::kNextSong, e2e::kCredits}) {
    SCOPED_TRACE("button " + std::to_string(button));
    const Picture normal = WaitFor(window, [&](const Picture& p) { return ButtonMatch(p, button, false) == 1.0; });
    EXPECT_EQ(ButtonMatch(normal, button, false), 1.0);
    EXPECT_LT(ButtonMatch(normal, button, true), 0.9);
    PointAt(window, kButtons[button].CentreX(), kButtons[button].CentreY());
    const Picture lit = WaitFor(window, [&](const Picture& p) { return ButtonMatch(p, button, true) == 1.0; });
    EXPECT_EQ(ButtonMatch(lit, button, true), 1.0);
    EXPECT_LT(ButtonMatch(lit, button, false), 0.9);
    PointAt(window, kRestX, kRestY);
  }

  // The first song plays from the start; the next one's title replaces the scroller for 99 frames.
  const std::string title(demo::SongTitle(1));
  const Picture before = WaitFor(window, [](const Picture&) { return true; });
  EXPECT_LT(FontTextMatch(before, title, e2e::kTitleTop), 0.5);
  ClickButton(window, e2e::kNextSong);
  const Picture titled = WaitFor(window, [&](const Picture& p) { return FontTextMatch(p, title, e2e::kTitleTop) > 0.99; });
  EXPECT_GT(FontTextMatch(titled, title, e2e::kTitleTop), 0.99) << "no \"" << title << "\" at y " << e2e::kTitleTop;

  EXPECT_EQ(PressEscapeUntilExit(window, demo), std::optional<int>(0));
}

TEST_F(DemoWindow, TextViewerWavesScrollsWithUpAndDownAndBackReturns) {
  e2e::DemoProcess demo;
  const unsigned long window = WaitForDemo(demo);
  ASSERT_NE(window, 0u);
  const Picture scroller = WaitFor(window, [](const Picture& p) { return SceneColours(p, Overlay()) > 50; });
  EXPECT_LT(NfoPixels(scroller), 50u) << "text-viewer colour in the scroller";

  ClickButton(window, e2e::kReadNfo);
  const Picture viewer = WaitFor(window, [&](const Picture& p) { return NfoPixels(p) > 5000; });
  ASSERT_GT(NfoPixels(viewer), 5000u) << "the text viewer did not open";
  EXPECT_EQ(ButtonMatch(viewer, e2e::kScrollUp, false), 1.0);
  // The wave moves the lines from frame to frame while their content stays.
  const std::vector<int> firstProfile = e2e::RowProfile(viewer, e2e::kTextBand, e2e::kNfoTextColour);
  const Picture waved = WaitFor(window, [&](const Picture& p) {
    return NfoPixels(p) > 5000 && e2e::RowProfile(p, e2e::kTextBand, e2e::kNfoTextColour) != firstProfile;
  });
  EXPECT_NE(e2e::RowProfile(waved, e2e::kTextBand, e2e::kNfoTextColour), firstProfile) << "the text does not wave";
  const e2e::RowSet top = e2e::TextRows(viewer, e2e::kTextBand, e2e::kNfoTextColour);
  EXPECT_GT(e2e::Overlap(top, e2e::TextRows(waved, e2e::kTextBand, e2e::kNfoTextColour)), 0.7);

  // Down while held shows later lines; Up while held brings the first ones back.
  auto overlapWithTop = [&](const Picture& p) { return e2e::Overlap(top, e2e::TextRows(p, e2e::kTextBand, e2e::kNfoTextColour)); };
  Key(window, "keydown", "Down");
  const Picture down = WaitFor(window, [&](const Picture& p) { return NfoPixels(p) > 5000 && overlapWithTop(p) < 0.3; });
  Key(window, "keyup", "Down");
  EXPECT_LT(overlapWithTop(down), 0.3) << "Down did not scroll the text";
  Key(window, "keydown", "Up");
  const Picture up = WaitFor(window, [&](const Picture& p) { return overlapWithTop(p) > 0.7; });
  Key(window, "keyup", "Up");
  EXPECT_GT(overlapWithTop(up), 0.7) << "Up did not scroll back to the start";

  ClickButton(window, e2e::kBack);
  const Picture back = WaitFor(window, [&](const Picture& p) { return NfoPixels(p) < 50 && ButtonMatch(p, e2e::kNextSong, false) == 1.0; });
  EXPECT_LT(NfoPixels(back), 50u) << "Back left the text viewer open";
  EXPECT_EQ(ButtonMatch(back, e2e::kNextSong, false), 1.0);

  EXPECT_EQ(PressEscapeUntilExit(window, demo), std::optional<int>(0));
}

}  // namespace
