// wdx-probe image: its one-line report, the PNG it writes, its usage and its failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "platform/gdi/png.h"
#include "probe_run.h"
#include "wdx/common/image_sources.h"

namespace {

using probe_test::Outcome;

std::string Corpus(const std::string& relative) { return std::string(ZZ_TESTDATA) + "/" + relative; }

class ProbeImage : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() / ("zz_probe_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  static Outcome Probe(const std::string& arguments) { return probe_test::RunProbe(arguments); }

  std::filesystem::path folder_;
};

TEST_F(ProbeImage, ReportsSizeAndDepth) {
  // The depth is that of the decoded bitmap, which is why the grey JPEG reports 32 while the
  // palettized BMP files keep 8 and 1.
  const std::pair<const char*, const char*> cases[] = {
      {"bmp/g_pal8.bmp", "width 127 height 64 bits 8\n"},
      {"bmp/g_pal1.bmp", "width 127 height 64 bits 1\n"},
      {"bmp/g_rgb24.bmp", "width 127 height 64 bits 24\n"},
      {"tga/200x32_rgb_bl_raw.tga", "width 200 height 32 bits 24\n"},
      {"jpeg/hopper_gray.jpg", "width 128 height 128 bits 32\n"},
  };
  for (const auto& [file, expected] : cases) {
    const Outcome run = Probe("image " + Corpus(file));
    EXPECT_EQ(run.status, 0) << file;
    // Comparing the whole output, newline included, also proves that nothing else is printed.
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, "");
  }
}

// The probe writes the PNG in its own process. The test then decodes the source again through
// LoadImage and compares pixel by pixel, so the two paths must agree.
TEST_F(ProbeImage, PngHoldsWhatWasRead) {
  const struct {
    const char* file;
    gdi::PngFormat format;
  } cases[] = {{"tga/200x32_rgba_bl_rle.tga", gdi::PngFormat::Rgba}, {"bmp/g_pal4rle.bmp", gdi::PngFormat::Rgb}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string png = (folder_ / "image.png").string();
    ASSERT_EQ(Probe("image " + Corpus(c.file) + " --png " + png).status, 0);
    const gdi::PngImage written = gdi::ReadPng(png);
    // LoadImage fills one of the two: a BMP leaves its result in bitmap, a Targa leaves bitmap
    // null and fills tga. The null check below picks the comparison.
    std::unique_ptr<gdi::Bitmap> bitmap;
    wdx::TTargaImage tga;
    ASSERT_TRUE(wdx::LoadImage(Corpus(c.file), false, bitmap, tga));
    ASSERT_EQ(written.format, c.format);
    const int width = bitmap ? bitmap->Width() : tga.Width;
    // Steps through pixels, not bytes, with 3 or 4 bytes each. At width 127, pixel 130 is x 3, y
    // 1.
    for (std::size_t i = 0; i < written.pixels.size() / gdi::ChannelsOf(c.format); ++i) {
      const std::uint8_t* p = written.pixels.data() + i * gdi::ChannelsOf(c.format);
      const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
      if (bitmap) {
        // RgbAt packs a pixel as 0xRRGGBB, while the PNG bytes come in the order red, green, blue.
        ASSERT_EQ(bitmap->RgbAt(x, y), (std::uint32_t{p[0]} << 16) | (p[1] << 8) | p[2]) << x << "," << y;
      } else {
        // Targa pixels are packed as 0xRRGGBBAA. The first byte is widened to 32 unsigned bits
        // because a shift by 24 could overflow the int it would be promoted to.
        ASSERT_EQ(tga.Pixels[i], (std::uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3]) << x << "," << y;
      }
    }
  }
}

TEST_F(ProbeImage, UnreadableFilesGiveOneLineAndStatus1) {
  // Besides damaged images the list has a file whose extension is no image type and one that does
  // not exist. All must fail in the same way.
  for (const char* file : {"bmp/b_badbitcount.bmp", "bmp/b_shortfile.bmp", "jpeg/bad_truncated_jpeg.jpg",
                           "tga/bad_cross_scan_line_truncated.tga", "wav/wav_u8.wav", "absent.bmp"}) {
    const Outcome run = Probe("image " + Corpus(file));
    EXPECT_EQ(run.status, 1) << file;
    EXPECT_EQ(run.out, "");
    // rfind with start 0 can match only at the very beginning, so this is a prefix test. With the
    // newline count below it pins the report to one prefixed line.
    EXPECT_EQ(run.err.rfind("wdx-probe: ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

TEST_F(ProbeImage, BadArgumentsPrintUsage) {
  // In turn: no command, an unknown one, no file, two files, and --png without its file name.
  // Status 2 sets misuse apart from the 1 of an unreadable file.
  for (const char* arguments : {"", "nosuchcommand", "image", "image a b", "image a --png"}) {
    const Outcome run = Probe(arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_NE(run.err.find("usage: wdx-probe"), std::string::npos);
  }
}

}  // namespace
