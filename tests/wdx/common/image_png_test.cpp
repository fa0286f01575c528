// PNG writing and reading: round trips in both formats, conversions on reading, and errors.
#include <gtest/gtest.h>

#include "platform/gdi/png.h"
#include "tests/wdx/common/image_test_support.h"

namespace gdi {
namespace {

// A repeatable pattern in which neighbouring bytes differ, so a shifted or swapped byte shows. It
// begins 0, 37, 74, 111, 148, 186; the i / 5 term keeps it from repeating every 256 bytes, and
// values wrap at 256.
std::vector<std::uint8_t> Ramp(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + i / 5);
  return bytes;
}

TEST(Png, RoundTripKeepsEveryByte) {
  wdx::test::TempFolder folder;
  for (PngFormat format : {PngFormat::Rgb, PngFormat::Rgba}) {
    for (int level : {0, 1, 9}) {
      // 13 * 7 pixels make 273 bytes as Rgb and 364 as Rgba. A row of 13 Rgb pixels is 39 bytes,
      // not a multiple of four, so any row padding would show up in the comparison.
      const std::vector<std::uint8_t> pixels = Ramp(std::size_t{13} * 7 * ChannelsOf(format));
      // The same name is used in all six rounds, so writing has to replace an existing file.
      const std::string path = folder.Path() + "frame.png";
      WritePng(path, 13, 7, format, pixels, level);
      const PngImage image = ReadPng(path);
      EXPECT_EQ(image.width, 13);
      EXPECT_EQ(image.height, 7);
      EXPECT_EQ(image.format, format);
      // The level may change how the file is packed but not what is read back.
      EXPECT_EQ(image.pixels, pixels) << "level " << level;
    }
  }
}

TEST(Png, GreyAndPaletteFilesReadAsRgb) {
  // The input files come from an outside program, so the test is skipped where the shell does not
  // find it.
  if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick's convert is not installed";
  wdx::test::TempFolder folder;
  const std::string grey = folder.Path() + "grey.png";
  const std::string palette = folder.Path() + "palette.png";
  // PNG48 asks for 16 bits per channel and PNG8 for a palette, two layouts that WritePng's formats
  // do not offer.
  ASSERT_EQ(std::system(("convert -size 4x2 xc:'#404040' -depth 16 'PNG48:" + grey + "' && convert -size 3x3 "
                         "xc:'#FF8000' 'PNG8:" + palette + "'").c_str()), 0);
  const PngImage g = ReadPng(grey);
  EXPECT_EQ(g.format, PngFormat::Rgb);
  // Eight pixels at three bytes each; the ASSERT protects the index below. The 16-bit level comes
  // back as its 8-bit value, 0x40.
  ASSERT_EQ(g.pixels.size(), 4u * 2 * 3);
  EXPECT_EQ(g.pixels[0], 0x40);
  const PngImage p = ReadPng(palette);
  ASSERT_EQ(p.pixels.size(), 3u * 3 * 3);
  // The palette entry has been looked up: the result holds colours, not indices.
  EXPECT_EQ((std::vector<std::uint8_t>(p.pixels.begin(), p.pixels.begin() + 3)), (std::vector<std::uint8_t>{0xFF, 0x80, 0}));
}

TEST(Png, ErrorsNameTheFile) {
  wdx::test::TempFolder folder;
  // A sound BMP under a .png name, so the content has to be judged and not the extension.
  const std::string notPng = folder.Write("not.png", wdx::test::FileBytes(wdx::test::Corpus("bmp/g_pal1.bmp")));
  EXPECT_THROW(ReadPng(notPng), std::runtime_error);
  EXPECT_THROW(ReadPng(folder.Path() + "absent.png"), std::runtime_error);
  // Twelve bytes are exactly right for 2 by 2 Rgb, so the missing folder alone causes the first
  // failure below. At 3 by 2 the image needs 18, and there the buffer is too short.
  const std::vector<std::uint8_t> pixels(12);
  EXPECT_THROW(WritePng(folder.Path() + "no/such/folder.png", 2, 2, PngFormat::Rgb, pixels), std::runtime_error);
  EXPECT_THROW(WritePng(folder.Path() + "short.png", 3, 2, PngFormat::Rgb, pixels), std::runtime_error);
  // A file cut short inside its image data.
  const std::string whole = folder.Path() + "whole.png";
  // Level 0 keeps the 12288 pixel bytes at full size, so they dominate the file and half its
  // length falls within the image data.
  WritePng(whole, 64, 64, PngFormat::Rgb, Ramp(64 * 64 * 3), 0);
  std::vector<std::uint8_t> bytes = wdx::test::FileBytes(whole);
  bytes.resize(bytes.size() / 2);
  try {
    ReadPng(folder.Write("cut.png", bytes));
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    // Searched for and not required at the start, since the path of the folder may come before the
    // file name.
    EXPECT_NE(std::string(e.what()).find("cut.png: "), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace gdi
