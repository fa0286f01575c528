// Pixel encoding and decoding for every layout the surfaces use.
#include "platform/gdi/pixel_codec.h"

#include <gtest/gtest.h>

namespace gdi {
namespace {

// Checks PixelCodec in both directions: a 0xAARRGGBB colour is packed into a surface's raw value,
// and a raw value is widened back to 32 bits. The parameterized tests build a codec from each row
// of one table and compare it with hand-computed raw values. The standalone tests cover what the
// table leaves out: partial alpha, and 8-bit palettized formats with and without a palette.
struct CodecCase {
  const char* name;
  PixelFormat format;
  std::uint32_t red;    // raw value of opaque pure red
  std::uint32_t white;  // raw value of opaque white
  std::uint32_t mid;    // raw value of 0xFF336699
};

// The three bytes of 0xFF336699 differ, so swapped channels show up. In RGB565, 0x33, 0x66 and
// 0x99 keep their top 5, 6 and 5 bits as 6, 25 and 19, giving 0x3000 + 0x320 + 0x13 = 0x3333;
// BGR565 packs the same fields as 0x9B26.
const CodecCase kCases[] = {
    {"RGB332", {8, false, 0xE0, 0x1C, 0x03, 0}, 0xE0, 0xFF, 0x2E},
    {"RGB565", {16, false, 0xF800, 0x07E0, 0x001F, 0}, 0xF800, 0xFFFF, 0x3333},
    {"BGR565", {16, false, 0x001F, 0x07E0, 0xF800, 0}, 0x001F, 0xFFFF, 0x9B26},
    {"RGB555", {16, false, 0x7C00, 0x03E0, 0x001F, 0}, 0x7C00, 0x7FFF, 0x1993},
    {"ARGB1555", {16, false, 0x7C00, 0x03E0, 0x001F, 0x8000}, 0xFC00, 0xFFFF, 0x9993},
    {"ARGB4444", {16, false, 0x0F00, 0x00F0, 0x000F, 0xF000}, 0xFF00, 0xFFFF, 0xF369},
    {"RGB888", {24, false, 0xFF0000, 0x00FF00, 0x0000FF, 0}, 0xFF0000, 0xFFFFFF, 0x336699},
    {"BGR888", {24, false, 0x0000FF, 0x00FF00, 0xFF0000, 0}, 0x0000FF, 0xFFFFFF, 0x996633},
    {"XRGB8888", {32, false, 0xFF0000, 0x00FF00, 0x0000FF, 0}, 0xFF0000, 0xFFFFFF, 0x336699},
    {"XBGR8888", {32, false, 0x0000FF, 0x00FF00, 0xFF0000, 0}, 0x0000FF, 0xFFFFFF, 0x996633},
    {"ARGB8888", {32, false, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000}, 0xFFFF0000, 0xFFFFFFFF, 0xFF336699},
};

class CodecTest : public testing::TestWithParam<CodecCase> {};

TEST_P(CodecTest, EncodesKnownColours) {
  const CodecCase& c = GetParam();
  const PixelCodec codec(c.format);
  EXPECT_EQ(codec.Encode(0xFFFF0000), c.red);
  EXPECT_EQ(codec.Encode(0xFFFFFFFF), c.white);
  EXPECT_EQ(codec.Encode(0xFF336699), c.mid);
  // Opaque black may still carry alpha bits, such as 0x8000 in ARGB1555, so only the colour bits
  // must be zero.
  EXPECT_EQ(codec.Encode(0xFF000000) & codec.ColorBits(), 0u);
}

TEST_P(CodecTest, DecodesExtremesExactly) {
  const CodecCase& c = GetParam();
  const PixelCodec codec(c.format);
  // A full 5-bit field of 31 must widen to 255, not to 31 << 3 = 248, and a format without an
  // alpha mask must decode as opaque.
  EXPECT_EQ(codec.Decode(c.red), 0xFFFF0000u);
  EXPECT_EQ(codec.Decode(c.white), 0xFFFFFFFFu);
}

INSTANTIATE_TEST_SUITE_P(Formats, CodecTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PixelCodec, AlphaChannelKeepsTranslucency) {
  const PixelCodec argb1555({16, false, 0x7C00, 0x03E0, 0x001F, 0x8000});
  EXPECT_EQ(argb1555.Encode(0x00FF0000), 0x7C00u);  // alpha below half drops the alpha bit
  EXPECT_EQ(argb1555.Decode(0x7C00) >> 24, 0u);
  const PixelCodec argb4444({16, false, 0x0F00, 0x00F0, 0x000F, 0xF000});
  // The alpha nibble 8 widens to 0x88.
  EXPECT_EQ(argb4444.Decode(0x8F00), 0x88FF0000u);
}

TEST(PixelCodec, PalettizedEncodesToNearestEntry) {
  std::uint32_t palette[256] = {};
  palette[3] = 0xFF0000FF;
  palette[9] = 0xFFFF0000;
  const PixelCodec codec({8, true, 0, 0, 0, 0}, palette);
  // The unset entries are black and compete too, yet 0xF01010 lies only 15, 16 and 16 away from
  // entry 9.
  EXPECT_EQ(codec.Encode(0xFFF01010), 9u);
  EXPECT_EQ(codec.Encode(0xFF0000E0), 3u);
  EXPECT_EQ(codec.Decode(9), 0xFFFF0000u);
}

TEST(PixelCodec, PalettizedWithoutPaletteTakesRedAsIndex) {
  const PixelCodec codec({8, true, 0, 0, 0, 0});
  EXPECT_EQ(codec.Encode(0xFF7F0000), 0x7Fu);
  EXPECT_EQ(codec.Decode(0x40), 0xFF404040u);
}

}  // namespace
}  // namespace gdi
