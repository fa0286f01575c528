// Text output with the Terminal raster font: glyph pixels, background modes, clipping, and the
// box-drawing and block characters that ANSI art relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/box_glyph.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/terminal_font.h"

namespace gdi {
namespace {

constexpr std::uint32_t kPaper = 0x00123456;

// A 32-bit XRGB target filled with a paper colour.
class TextTarget : public testing::Test {
 protected:
  void Make(int width, int height) {
    width_ = width;
    pixels_.assign(static_cast<std::size_t>(width) * height, kPaper);
    PixelBuffer buffer;
    buffer.bits = reinterpret_cast<std::uint8_t*>(pixels_.data());
    buffer.pitch = width * 4;
    buffer.width = width;
    buffer.height = height;
    buffer.format = PixelFormat{32, false, 0xFF0000, 0x00FF00, 0x0000FF, 0};
    dc_.Reset(buffer);
  }
  std::uint32_t At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

  int width_ = 0;
  std::vector<std::uint32_t> pixels_;
  DeviceContext dc_;
};

TEST_F(TextTarget, TransparentTextLeavesTheBackground) {
  Make(16, 12);
  SetTextColor(&dc_, RGB(255, 0, 0));
  SetBkMode(&dc_, TRANSPARENT);
  ASSERT_TRUE(TextOut(&dc_, 0, 0, "-I"));
  const Glyph& dash = TerminalGlyph('-');
  const Glyph& letter = TerminalGlyph('I');
  for (int y = 0; y < kGlyphHeight; ++y) {
    for (int x = 0; x < kGlyphWidth; ++x) {
      EXPECT_EQ(At(x, y), GlyphPixel(dash, x, y) ? 0x00FF0000u : kPaper) << x << "," << y;
      EXPECT_EQ(At(8 + x, y), GlyphPixel(letter, x, y) ? 0x00FF0000u : kPaper) << x << "," << y;
    }
  }
}

TEST_F(TextTarget, OpaqueTextFillsTheCellBackground) {
  Make(8, 12);
  SetTextColor(&dc_, RGB(0, 0, 255));
  SetBkColor(&dc_, RGB(0, 255, 0));
  SetBkMode(&dc_, OPAQUE);
  ASSERT_TRUE(TextOut(&dc_, 0, 0, "A"));
  const Glyph& glyph = TerminalGlyph('A');
  int ink = 0;
  for (int y = 0; y < kGlyphHeight; ++y) {
    for (int x = 0; x < kGlyphWidth; ++x) {
      const bool set = GlyphPixel(glyph, x, y);
      ink += set;
      EXPECT_EQ(At(x, y), set ? 0x000000FFu : 0x0000FF00u);
    }
  }
  EXPECT_GT(ink, 10);
}

TEST_F(TextTarget, KnownPixelsOfLetterA) {
  Make(8, 12);
  SetTextColor(&dc_, RGB(255, 255, 255));
  SetBkMode(&dc_, TRANSPARENT);
  TextOut(&dc_, 0, 0, "A");
  // The apex of A sits at the top of its letter body, its legs stand on the baseline (row 8).
  EXPECT_EQ(At(3, 2), 0x00FFFFFFu);
  EXPECT_EQ(At(1, 2), kPaper);
  EXPECT_EQ(At(1, 8), 0x00FFFFFFu);
  EXPECT_EQ(At(5, 8), 0x00FFFFFFu);
  EXPECT_EQ(At(3, 8), kPaper);
  EXPECT_EQ(At(3, 5), 0x00FFFFFFu);  // the bar
}

TEST_F(TextTarget, TextIsClippedAtEveryEdge) {
  Make(10, 10);
  SetTextColor(&dc_, RGB(255, 255, 255));
  SetBkMode(&dc_, OPAQUE);
  SetBkColor(&dc_, RGB(0, 0, 0));
  // A full block hanging over each side: what falls inside is drawn, nothing else is touched.
  const std::string block(1, static_cast<char>(0xDB));
  TextOut(&dc_, -4, -6, block);
  EXPECT_EQ(At(0, 0), 0x00FFFFFFu);
  EXPECT_EQ(At(3, 5), 0x00FFFFFFu);
  EXPECT_EQ(At(4, 0), kPaper);
  EXPECT_EQ(At(0, 6), kPaper);
  TextOut(&dc_, 6, 4, block + block);
  EXPECT_EQ(At(9, 9), 0x00FFFFFFu);
  EXPECT_EQ(At(5, 9), kPaper);
  TextOut(&dc_, 100, 100, "far away");
  TextOut(&dc_, -1000, 0, "far away");
}

// Every pixel of the target against the glyphs' own pixels, for text hanging over each edge in
// both background modes: what falls inside is drawn, nothing else is touched.
TEST_F(TextTarget, ClippedTextDrawsExactlyTheVisiblePartOfEachCell) {
  struct Placement {
    int x, y;
  };
  const Placement placements[] = {{-3, -5}, {-7, 2}, {5, 4}, {3, -11}, {-1, 7}, {9, -2}};
  const std::string text = "\xB1W@";  // a shade with ink in every column, then letters
  for (int mode : {TRANSPARENT, OPAQUE}) {
    for (const Placement& p : placements) {
      SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y) + (mode == OPAQUE ? " opaque" : " transparent"));
      Make(10, 10);
      SetTextColor(&dc_, RGB(255, 255, 255));
      SetBkColor(&dc_, RGB(0, 0, 0));
      SetBkMode(&dc_, mode);
      ASSERT_TRUE(TextOut(&dc_, p.x, p.y, text));
      for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
          const int cell = x - p.x < 0 ? -1 : (x - p.x) / kGlyphWidth, row = y - p.y;
          std::uint32_t expected = kPaper;
          if (cell >= 0 && cell < static_cast<int>(text.size()) && row >= 0 && row < kGlyphHeight) {
            const Glyph& glyph = TerminalGlyph(static_cast<std::uint8_t>(text[static_cast<std::size_t>(cell)]));
            const bool ink = GlyphPixel(glyph, x - p.x - cell * kGlyphWidth, row);
            if (ink || mode == OPAQUE) expected = ink ? 0x00FFFFFFu : 0;
          }
          EXPECT_EQ(At(x, y), expected) << x << "," << y;
        }
      }
    }
  }
}

// A junction arm reaches the cell edge when some pixel of the edge row or column is set near
// the centre line; without the arm the edge stays empty.
bool ReachesTop(const Glyph& g) { return GlyphPixel(g, 2, 0) || GlyphPixel(g, 3, 0) || GlyphPixel(g, 4, 0); }
bool ReachesBottom(const Glyph& g) { return GlyphPixel(g, 2, 11) || GlyphPixel(g, 3, 11) || GlyphPixel(g, 4, 11); }
bool ReachesLeft(const Glyph& g) { return GlyphPixel(g, 0, 4) || GlyphPixel(g, 0, 5) || GlyphPixel(g, 0, 6); }
bool ReachesRight(const Glyph& g) { return GlyphPixel(g, 7, 4) || GlyphPixel(g, 7, 5) || GlyphPixel(g, 7, 6); }

struct BoxCase {
  std::uint8_t code;
  bool up, down, left, right;
};

TEST(TerminalFont, BoxDrawingArmsTouchTheirCellEdges) {
  const BoxCase cases[] = {
      {0xB3, true, true, false, false}, {0xC4, false, false, true, true}, {0xDA, false, true, false, true},
      {0xBF, false, true, true, false}, {0xC0, true, false, false, true}, {0xD9, true, false, true, false},
      {0xC5, true, true, true, true},   {0xBA, true, true, false, false}, {0xCD, false, false, true, true},
      {0xC9, false, true, false, true}, {0xBC, true, false, true, false}, {0xCE, true, true, true, true},
      {0xD5, false, true, false, true}, {0xB6, true, true, true, false},  {0xCA, true, false, true, true},
  };
  for (const BoxCase& c : cases) {
    const Glyph& g = TerminalGlyph(c.code);
    EXPECT_EQ(ReachesTop(g), c.up) << std::hex << int(c.code);
    EXPECT_EQ(ReachesBottom(g), c.down) << std::hex << int(c.code);
    EXPECT_EQ(ReachesLeft(g), c.left) << std::hex << int(c.code);
    EXPECT_EQ(ReachesRight(g), c.right) << std::hex << int(c.code);
  }
}

TEST(TerminalFont, DoubleLinesAreTwoStrokes) {
  const Glyph& doubleVertical = TerminalGlyph(0xBA);
  const Glyph& doubleHorizontal = TerminalGlyph(0xCD);
  for (int y = 0; y < kGlyphHeight; ++y) {
    EXPECT_TRUE(GlyphPixel(doubleVertical, 2, y) && GlyphPixel(doubleVertical, 4, y));
    EXPECT_FALSE(GlyphPixel(doubleVertical, 3, y));
  }
  for (int x = 0; x < kGlyphWidth; ++x) {
    EXPECT_TRUE(GlyphPixel(doubleHorizontal, x, 4) && GlyphPixel(doubleHorizontal, x, 6));
    EXPECT_FALSE(GlyphPixel(doubleHorizontal, x, 5));
  }
  // The inner corner of a double corner is closed: the two strokes meet their partners.
  const Glyph& corner = TerminalGlyph(0xC9);  // down and right
  EXPECT_TRUE(GlyphPixel(corner, 2, 4) && GlyphPixel(corner, 4, 6));
  EXPECT_FALSE(GlyphPixel(corner, 3, 5));
}

TEST(TerminalFont, BlocksAndShadesFillTheirShare) {
  const auto count = [](const Glyph& g) {
    int n = 0;
    for (int y = 0; y < kGlyphHeight; ++y)
      for (int x = 0; x < kGlyphWidth; ++x) n += GlyphPixel(g, x, y);
    return n;
  };
  EXPECT_EQ(count(TerminalGlyph(0xDB)), 96);
  EXPECT_EQ(count(TerminalGlyph(0xDC)), 48);
  EXPECT_EQ(count(TerminalGlyph(0xDD)), 48);
  EXPECT_EQ(count(TerminalGlyph(0xDE)), 48);
  EXPECT_EQ(count(TerminalGlyph(0xDF)), 48);
  EXPECT_EQ(count(TerminalGlyph(0xB0)), 24);
  EXPECT_EQ(count(TerminalGlyph(0xB1)), 48);
  EXPECT_EQ(count(TerminalGlyph(0xB2)), 72);
  EXPECT_TRUE(GlyphPixel(TerminalGlyph(0xDC), 0, 11) && !GlyphPixel(TerminalGlyph(0xDC), 0, 5));
  EXPECT_TRUE(GlyphPixel(TerminalGlyph(0xDE), 7, 0) && !GlyphPixel(TerminalGlyph(0xDE), 3, 0));
}

TEST(TerminalFont, EveryPrintableCharacterHasInk) {
  for (int code = 1; code < 256; ++code) {
    if (code == 0x20 || code == 0xFF) continue;
    const Glyph& g = TerminalGlyph(static_cast<std::uint8_t>(code));
    bool ink = false;
    for (std::uint8_t row : g) ink = ink || row != 0;
    EXPECT_TRUE(ink) << "code " << code;
  }
  for (std::uint8_t row : TerminalGlyph(' ')) EXPECT_EQ(row, 0);
}

TEST(TerminalFont, AccentedLettersCarryTheirBaseLetter) {
  const Glyph& e = TerminalGlyph('e');
  const Glyph& eAcute = TerminalGlyph(0x82);
  for (int y = 4; y < kGlyphHeight; ++y) EXPECT_EQ(eAcute[y], e[y]);
  EXPECT_NE(eAcute[2] | eAcute[3], 0);
}

}  // namespace
}  // namespace gdi
