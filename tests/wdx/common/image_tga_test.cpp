// The TGA reader: corpus images against their reference hashes, packets, orientation, alpha and
// damaged files.
#include <gtest/gtest.h>

#include "tests/wdx/common/image_test_support.h"
#include "wdx/common/read_error.h"
#include "wdx/common/tga_reader.h"

namespace wdx {
namespace {

// Feeds the TGA reader corpus files and small hand-built ones, and checks the pixels, the alpha
// flag and the kind of failure. Read wraps ReadTarga for the built files, while the corpus test
// goes through LoadImage and compares hashes of the dumped pixels. Expected pixels are 0xRRGGBBAA
// with the top row first, although the file bytes run B, G, R. Two failure kinds are kept apart: a
// false result for headers the reader does not take, and a ReadError for damaged data.
constexpr std::uint8_t kRaw = 2;
constexpr std::uint8_t kRle = 10;
// Bit 5 (0x20) puts the first stored row at the top; the low four bits hold 8 in both descriptors,
// so the two differ in orientation alone.
constexpr std::uint8_t kTop = 0x28;
constexpr std::uint8_t kBottom = 0x08;

// Returns the image even when the result differs from expected, so the caller's pixel checks still
// run. A ReadError is not caught here and fails the calling test.
TTargaImage Read(const std::vector<std::uint8_t>& bytes, bool expected = true) {
  TTargaImage image;
  EXPECT_EQ(ReadTarga(bytes, "test.tga", image), expected);
  return image;
}

// hasAlpha describes the pixel values, not the depth: triangle.tga has 32 bits and an RGBA hash,
// yet expects false.
struct CorpusCase {
  const char* file;
  std::uint16_t width, height, bits;
  bool hasAlpha;
  const char* rgbSha256;
  const char* rgbaSha256;  // only for files with alpha
};

// The four 200x32 files share one RGB hash, so 24-bit and 32-bit storage must decode to the same
// colours.
TEST(TgaCorpus, DecodesLikeTheReference) {
  const char* rgb = "0d88e78be340cacf8768184f4b8fcb5f709a5c1edf910d086d2d241c7a9ca825";
  const char* rgba = "3c268e0bcb98a757fb6261f9b35df6d4a73633073281804033df7413e9b1c67d";
  const CorpusCase cases[] = {
      {"200x32_rgb_bl_raw.tga", 200, 32, 24, false, rgb, nullptr},
      {"200x32_rgb_tl_rle.tga", 200, 32, 24, false, rgb, nullptr},
      {"200x32_rgba_bl_rle.tga", 200, 32, 32, true, rgb, rgba},
      {"200x32_rgba_tl_raw.tga", 200, 32, 32, true, rgb, rgba},
      {"triangle.tga", 128, 128, 32, false,  // every alpha byte is 255
       "008bebcc142dd2b4c0ba650e30092d48b4bcd2041bb1d7558ee039436ec04621",
       "55999759dc6c352a3bb144ee44a97cf531c3562b35d327384f0adf1c6edaddb6"},
  };
  for (const CorpusCase& c : cases) {
    SCOPED_TRACE(c.file);
    std::unique_ptr<gdi::Bitmap> bitmap;
    TTargaImage image;
    // A TGA is delivered through image, leaving bitmap null. A failed load ends the whole test, so
    // later cases do not run.
    ASSERT_TRUE(LoadImage(test::Corpus(std::string("tga/") + c.file), false, bitmap, image));
    EXPECT_EQ(bitmap, nullptr);
    EXPECT_EQ(image.Width, c.width);
    EXPECT_EQ(image.Height, c.height);
    EXPECT_EQ(image.Bits, c.bits);
    EXPECT_EQ(image.HasAlpha, c.hasAlpha);
    EXPECT_EQ(test::Sha256Hex(test::RgbBytes(image)), c.rgbSha256);
    if (c.rgbaSha256) {
      EXPECT_EQ(test::Sha256Hex(test::RgbaBytes(image)), c.rgbaSha256);
    }
  }
}

// An unsupported type is reported by returning false rather than by throwing, and no pixels are
// left behind.
TEST(TgaCorpus, OtherImageTypesAreRejected) {
  for (const char* file : {"cross_scan_line.tga", "bad_cross_scan_line_truncated.tga"}) {
    TTargaImage image;
    EXPECT_FALSE(ReadTarga(test::FileBytes(test::Corpus(std::string("tga/") + file)), file, image)) << file;
    EXPECT_TRUE(image.Pixels.empty());
  }
}

TEST(TgaPackets, RunAndRawPackets) {
  // 0x83: one pixel four times; 0x02: three pixels follow. Bytes are B, G, R.
  const auto image = Read(test::MakeTga(kRle, 7, 1, 24, kTop,
                                        {0x83, 1, 2, 3, 0x02, 10, 20, 30, 11, 21, 31, 12, 22, 32}));
  // The run bytes 1, 2, 3 become 0x030201FF: red from the last byte, and alpha filled with FF
  // because 24-bit data has none.
  const std::vector<std::uint32_t> expected = {0x030201FF, 0x030201FF, 0x030201FF, 0x030201FF,
                                               0x1E140AFF, 0x1F150BFF, 0x20160CFF};
  EXPECT_EQ(image.Pixels, expected);
  EXPECT_FALSE(image.HasAlpha);
}

// 0x82 repeats a pixel three times: two fill the first row and the third opens the second. The raw
// packet 0x00 then supplies the last pixel.
TEST(TgaPackets, PacketCrossingARowContinuesOnTheNext) {
  const auto image = Read(test::MakeTga(kRle, 2, 2, 24, kTop, {0x82, 0, 0, 9, 0x00, 0, 0, 7}));
  EXPECT_EQ(image.Pixels, (std::vector<std::uint32_t>{0x090000FF, 0x090000FF, 0x090000FF, 0x070000FF}));
}

// 0xFF asks for 128 pixels in an image of two. The rest of the run is dropped and the second
// packet has no effect.
TEST(TgaPackets, PacketReachingPastTheImageStopsAtItsEnd) {
  const auto image = Read(test::MakeTga(kRle, 2, 1, 24, kTop, {0xFF, 5, 5, 5, 0xFF, 6, 6, 6}));
  EXPECT_EQ(image.Pixels, (std::vector<std::uint32_t>{0x050505FF, 0x050505FF}));
}

// 0x81 fills two pixels, then 0x01 promises two more but only one byte follows. The read still
// succeeds, and the missing pixels are 0 in alpha too, not FF.
TEST(TgaPackets, TruncatedRunLengthLeavesMissingPixelsZero) {
  const auto image = Read(test::MakeTga(kRle, 4, 1, 24, kTop, {0x81, 1, 1, 1, 0x01, 2}));
  EXPECT_EQ(image.Pixels, (std::vector<std::uint32_t>{0x010101FF, 0x010101FF, 0, 0}));
}

TEST(TgaOrientation, DescriptorBit5ChoosesTheFirstRow) {
  const std::vector<std::uint8_t> rows = {1, 1, 1, 2, 2, 2};  // stored row 0, stored row 1
  EXPECT_EQ(Read(test::MakeTga(kRaw, 1, 2, 24, kTop, rows)).Pixels,
            (std::vector<std::uint32_t>{0x010101FF, 0x020202FF}));
  // With bit 5 clear, stored row 0 is the bottom row and so comes last in Pixels.
  EXPECT_EQ(Read(test::MakeTga(kRaw, 1, 2, 24, kBottom, rows)).Pixels,
            (std::vector<std::uint32_t>{0x020202FF, 0x010101FF}));
}

TEST(TgaAlpha, OnlyAnAlphaOtherThan255Counts) {
  const auto opaque = Read(test::MakeTga(kRaw, 2, 1, 32, kTop, {1, 2, 3, 255, 4, 5, 6, 255}));
  EXPECT_FALSE(opaque.HasAlpha);
  EXPECT_EQ(opaque.Pixels, (std::vector<std::uint32_t>{0x030201FF, 0x060504FF}));
  const auto translucent = Read(test::MakeTga(kRaw, 2, 1, 32, kTop, {1, 2, 3, 255, 4, 5, 6, 254}));
  EXPECT_TRUE(translucent.HasAlpha);
  EXPECT_EQ(translucent.Pixels[1], 0x060504FEu);
}

// The 13 identification bytes are all 'i' (0x69), so a reader that did not skip them would produce
// 0x696969FF.
TEST(TgaHeader, IdentificationFieldIsSkipped) {
  const auto image = Read(test::MakeTga(kRaw, 1, 1, 24, kTop, {7, 8, 9}, 13));
  EXPECT_EQ(image.Pixels, std::vector<std::uint32_t>{0x090807FF});
}

// Bits reports the header's 16 unchanged, but the pixel still consumes three bytes.
TEST(TgaHeader, OtherDepthsReadThreeBytes) {
  const auto image = Read(test::MakeTga(kRaw, 1, 1, 16, kTop, {7, 8, 9}));
  EXPECT_EQ(image.Bits, 16);
  EXPECT_EQ(image.Pixels, std::vector<std::uint32_t>{0x090807FF});
}

TEST(TgaHeader, RejectedHeadersAllocateNothing) {
  const std::vector<std::uint8_t> pixel = {1, 2, 3};
  const std::vector<std::uint8_t> files[] = {
      test::MakeTga(kRaw, 1, 1, 24, kTop, pixel, 0, 1),  // colour map
      test::MakeTga(1, 1, 1, 24, kTop, pixel),          // colour-mapped
      test::MakeTga(3, 1, 1, 24, kTop, pixel),          // greyscale
      test::MakeTga(11, 1, 1, 24, kTop, pixel),         // run-length greyscale
      test::MakeTga(kRaw, 0, 5, 24, kTop, {}),          // no width
      test::MakeTga(kRle, 5, 0, 24, kTop, {}),          // no height
  };
  // Passing false makes Read expect a plain refusal; an exception would fail the test.
  for (const auto& file : files) EXPECT_TRUE(Read(file, false).Pixels.empty());
}

// The 2x2 image needs 12 bytes and has 3. A short run-length file is tolerated when small, as the
// 4x1 packet test shows, but at 65535 x 65535 it must throw.
TEST(TgaDamage, ClearErrors) {
  auto shortHeader = test::MakeTga(kRaw, 1, 1, 24, kTop, {});
  shortHeader.resize(10);
  const std::vector<std::uint8_t> files[] = {
      shortHeader,
      test::MakeTga(kRaw, 2, 2, 24, kTop, {1, 2, 3}),         // uncompressed data missing
      test::MakeTga(kRaw, 65535, 65535, 32, kTop, {1, 2, 3}),  // would be 16 GiB
      test::MakeTga(kRle, 65535, 65535, 32, kTop, {0xFF, 1, 2, 3, 4}),
  };
  for (const auto& file : files) {
    // A fresh image for each file keeps one case's result from hiding another's.
    TTargaImage image;
    EXPECT_THROW(ReadTarga(file, "bad.tga", image), ReadError);
    EXPECT_TRUE(image.Pixels.empty());
  }
}

}  // namespace
}  // namespace wdx
