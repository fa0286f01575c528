// The generated songs: formats, exact sizes, titles in the title field, the same bytes every run.
#include <gtest/gtest.h>

#include <string>

#include "tools/assetgen/music/songs.h"

namespace {

// "<song name in double quotes> by <handle>", the handle one word.
bool HasTitleForm(const std::string& title) {
  // The search starts at 1 to skip the opening quote. An empty name puts the closing quote at 1,
  // which the check for less than 2 refuses.
  std::size_t close = title.find('"', 1);
  if (title.empty() || title[0] != '"' || close == std::string::npos || close < 2) return false;
  std::string rest = title.substr(close + 1);
  // " by " takes four characters, so the handle starts at 4 and must not be empty. For "Ab" by cd,
  // close is 3 and rest has six characters.
  return rest.rfind(" by ", 0) == 0 && rest.size() > 4 && rest.find(' ', 4) == std::string::npos;
}

// Reads a fixed-width text field up to its first zero byte, or whole if it has none. The bytes
// must reach at least to at + width.
std::string Field(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t width) {
  std::string text(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + width));
  return text.substr(0, text.find('\0'));
}

TEST(Songs, FormatsSizesAndTitles) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::size_t size;
    bool xm;
  };
  Case cases[] = {{assetgen::MakeSong1Xm(), 238924, true},
                  {assetgen::MakeSong2Mod(), 286752, false},
                  {assetgen::MakeSong3Mod(), 7760, false}};
  for (int i = 0; i < 3; ++i) {
    const Case& c = cases[i];
    // Checked first and fatal, because the fields below are read at fixed offsets.
    ASSERT_EQ(c.bytes.size(), c.size) << "song " << i;
    std::string title = assetgen::SongTitle(i);
    EXPECT_TRUE(HasTitleForm(title)) << title;
    if (c.xm) {
      EXPECT_EQ(Field(c.bytes, 0, 17), "Extended Module: ");
      EXPECT_EQ(Field(c.bytes, 17, 20), title);
      // The low byte comes first: 0x04 and 0x01 give 0x0104.
      EXPECT_EQ(c.bytes[58] | c.bytes[59] << 8, 0x0104) << "XM version";
    } else {
      EXPECT_EQ(Field(c.bytes, 0, 20), title);
      EXPECT_EQ(Field(c.bytes, 1080, 4), "M.K.");
    }
  }
  EXPECT_THROW(assetgen::SongTitle(3), std::out_of_range);
}

TEST(Songs, SameBytesEveryRun) {
  EXPECT_EQ(assetgen::MakeSong1Xm(), assetgen::MakeSong1Xm());
  EXPECT_EQ(assetgen::MakeSong3Mod(), assetgen::MakeSong3Mod());
}

}  // namespace
