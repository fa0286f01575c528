// The fixed texts that the font draws: the scroller fits the frame's window line by line, the
// advance widths are the font's, and the credits' music line names the musicians of the songs.
#include "demo/texts.h"

#include <gtest/gtest.h>

namespace {

TEST(ScrollText, NinetyOneLinesOfPrintableTextInParagraphsThatFitTheWindow) {
  int empty = 0, gap = 0;
  for (std::string_view line : demo::ScrollText) {
    EXPECT_LE(line.size(), 41u) << line;
    EXPECT_LE(demo::TextWidth(line), 465) << line;
    for (char c : line) EXPECT_TRUE(c >= 32 && c <= 122) << "code " << int(c) << " in " << line;
    if (line.empty()) {
      ++empty, ++gap;
      continue;
    }
    EXPECT_LE(gap, 4) << "before " << line;
    gap = 0;
  }
  EXPECT_EQ(empty, 28);
  EXPECT_FALSE(demo::ScrollText.front().empty());
}

TEST(GlyphWidths, ControlCodesOneCapitalsAsDrawnUpperCodesSixteen) {
  struct Case {
    int code, width;
  };
  for (const Case& c : {Case{0, 1}, {31, 1}, {32, 10}, {47, 16}, {65, 18}, {77, 24}, {87, 26}, {105, 8},
                        {122, 9}, {127, 16}, {128, 16}, {199, 16}})
    EXPECT_EQ(demo::GlyphWidths[c.code], c.width) << "code " << c.code;
  EXPECT_EQ(demo::TextWidth("AB"), 40);
  EXPECT_EQ(demo::TextWidth("\xC7\xC8"), 16);  // code 199 is in the table, 200 is not
}

TEST(Credits, TheMusicLineJoinsTheThreeHandles) {
  const std::string expected = std::string(demo::kMusicianHandles[0]) + ", " + std::string(demo::kMusicianHandles[1]) +
                               " & " + std::string(demo::kMusicianHandles[2]);
  EXPECT_EQ(demo::kMusiciansLine, expected);
  for (std::string_view line : {demo::kCoderHandle, demo::kArtistHandle, demo::kMusiciansLine})
    EXPECT_LE(demo::TextWidth(line), 465);
}

}  // namespace
