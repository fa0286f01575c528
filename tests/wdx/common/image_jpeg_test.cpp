// The JPEG reader: corpus images against an independent decoder (corner facts always, the
// whole image when ImageMagick is installed), colour conversions and damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/wdx/common/image_test_support.h"
#include "wdx/common/jpeg_reader.h"
#include "wdx/common/read_error.h"

namespace wdx {
namespace {

// Decoders of the same file may differ by a few levels (IDCT and upsampling choices).
constexpr int kTolerance = 3;

struct CorpusCase {
  const char* file;
  int width, height;
  // Packed as 0xRRGGBB, the form RgbAt returns.
  std::uint32_t corners[4];  // top left, top right, bottom left, bottom right; 0 when not given
};

// The CMYK file has no corner values, so the corner test checks only its size and depth. Its
// colours are compared in the whole-image test.
const CorpusCase kCorpus[] = {
    {"testorig.jpg", 227, 149, {0x302F2D, 0x555162, 0x59674D, 0x272E26}},
    {"testimgari.jpg", 227, 149, {0x302F2D, 0x555162, 0x59674D, 0x282F27}},
    {"Instancing.jpg", 90, 71, {0x3378DD, 0x7874AF, 0x2E47C5, 0x293CB5}},
    {"app13-multiple.jpg", 256, 160, {0x8EB5B0, 0x5BA8AE, 0x191F05, 0x66635E}},
    {"hopper_gray.jpg", 128, 128, {0x1A1A1A, 0x717171, 0xA9A9A9, 0x9E9E9E}},
    {"pil_sample_cmyk.jpg", 100, 100, {0, 0, 0, 0}},
};

// The largest difference over the three channels, not their sum. 0x302F2D against 0x282F27 differs
// by 8, 0 and 6, so the result is 8.
int ChannelDistance(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  // Each byte becomes an int before the subtraction, since an unsigned difference would wrap
  // instead of going negative.
  for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return worst;
}

std::unique_ptr<gdi::Bitmap> Load(const std::string& file) {
  std::unique_ptr<gdi::Bitmap> bitmap;
  TTargaImage tga;
  // EXPECT is used because ASSERT needs a function returning void. Callers check the pointer
  // themselves before using it.
  EXPECT_TRUE(LoadImage(test::Corpus("jpeg/" + file), false, bitmap, tga));
  return bitmap;
}

TEST(JpegCorpus, SizeDepthAndCorners) {
  for (const CorpusCase& c : kCorpus) {
    SCOPED_TRACE(c.file);
    const auto bitmap = Load(c.file);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), c.width);
    EXPECT_EQ(bitmap->Height(), c.height);
    // Grey and CMYK files come out at 32 bits as well, so users of the bitmap meet one layout.
    EXPECT_EQ(bitmap->BitCount(), 32);
    // The first corner stands for all four: 0 there skips the whole set. A picture with a truly
    // black top left corner could not be listed this way.
    if (c.corners[0] == 0) continue;
    const int xs[4] = {0, c.width - 1, 0, c.width - 1};
    const int ys[4] = {0, 0, c.height - 1, c.height - 1};
    for (int i = 0; i < 4; ++i) {
      EXPECT_LE(ChannelDistance(bitmap->RgbAt(xs[i], ys[i]), c.corners[i]), kTolerance) << "corner " << i;
    }
  }
}

TEST(JpegCorpus, WholeImageMatchesImageMagick) {
  bool compared = false;
  for (const CorpusCase& c : kCorpus) {
    SCOPED_TRACE(c.file);
    const auto reference = test::ReferenceRgb(test::Corpus(std::string("jpeg/") + c.file));
    // The skip leaves the test at once, so the check of compared at the end is not reached.
    if (!reference) GTEST_SKIP() << "ImageMagick's convert is not installed: no reference decoder";
    const auto bitmap = Load(c.file);
    ASSERT_NE(bitmap, nullptr);
    const std::vector<std::uint8_t> ours = test::RgbBytes(*bitmap);
    // Must hold before the loop, which indexes both buffers by the size of the first.
    ASSERT_EQ(ours.size(), reference->size());
    int worst = 0;
    // Keeping only the worst difference gives one result per image instead of a failure for each
    // byte.
    for (std::size_t i = 0; i < ours.size(); ++i) worst = std::max(worst, std::abs(int(ours[i]) - int((*reference)[i])));
    EXPECT_LE(worst, kTolerance);
    compared = true;
  }
  // Guards against passing with nothing compared, as would happen with an empty corpus table.
  EXPECT_TRUE(compared);
}

TEST(JpegDamage, ClearErrors) {
  std::vector<std::uint8_t> header = test::FileBytes(test::Corpus("jpeg/testorig.jpg"));
  // Keeps the first 200 bytes of a good file, so it starts properly and then breaks off.
  header.resize(200);
  std::vector<std::uint8_t> garbage = test::FileBytes(test::Corpus("jpeg/testorig.jpg"));
  // The first 600 bytes stay intact and then every seventh byte becomes 0xFF, the value that
  // introduces a JPEG marker. The reader starts normally and meets the damage later.
  for (std::size_t i = 600; i < garbage.size(); i += 7) garbage[i] = 0xFF;
  // The short cases are an empty file and a start-of-image marker with nothing after it. The last
  // one is a valid image of another format.
  const std::vector<std::uint8_t> files[] = {
      test::FileBytes(test::Corpus("jpeg/bad_truncated_jpeg.jpg")),
      header,
      garbage,
      {},
      {0xFF, 0xD8},
      test::FileBytes(test::Corpus("bmp/g_pal8.bmp")),
  };
  for (std::size_t i = 0; i < std::size(files); ++i) {
    try {
      ReadJpeg(files[i], "bad.jpg");
      // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would end the test.
      ADD_FAILURE() << "case " << i << " decoded";
    } catch (const ReadError& e) {
      // The message must begin with the name that was passed in. An exception of another type is
      // not caught here and fails the test.
      EXPECT_EQ(std::string(e.what()).rfind("bad.jpg: ", 0), 0u) << e.what();
    }
  }
}

}  // namespace
}  // namespace wdx
