// The BMP reader: corpus images against their reference hashes, the pixel formats the corpus
// lacks (16 bits, bit fields, short colour tables, run-length details) and damaged files.
#include <gtest/gtest.h>

#include "tests/wdx/common/image_test_support.h"
#include "wdx/common/bmp_reader.h"
#include "wdx/common/read_error.h"

namespace wdx {
namespace {

// Builds a file in memory from the fields a test names and decodes it. The second argument is just
// the name handed to the reader.
std::unique_ptr<gdi::Bitmap> Read(const test::BmpSpec& spec) { return ReadBmp(test::MakeBmp(spec), "test.bmp"); }

struct CorpusCase {
  const char* file;
  int width, height, bits;
  std::size_t colors;  // colour table entries kept
  // The hash covers the decoded RGB bytes and not the file, so files that store one picture in
  // different formats share a value.
  const char* rgbSha256;
};

TEST(BmpCorpus, DecodesLikeTheReference) {
  // Shared by several files on purpose: run-length coding, an OS/2 header, top-down rows or bit
  // fields must not change a single pixel.
  const char* pal8 = "0e623e8b8909b1f884690726ca4ae9e1be44cc240a1cbf2c2ba980814c76c149";
  const char* pal4 = "6283ee921e858d17d7b44dc61852cb64d433c30e858c18a0147f586ed7966808";
  const char* rgb = "e2fb8640bc5fdb2c74bed4ea1fe494991a366b1808828c88bdc4ca27459602b3";
  // The colour count is what the file stores, not what the depth allows: 12 of 16 for g_pal4 and
  // 252 of 256 for g_pal8. The OS/2 header has no field for the count, so that file keeps 256.
  const CorpusCase cases[] = {
      {"floor.bmp", 256, 256, 4, 16, "4a7d11f68a4e417dd15619b716e026f6f45966f1bb4a1ee506999f99814ccfd3"},
      {"g_pal1.bmp", 127, 64, 1, 2, "f558035805c0fbc5e35a0d82aa24847a91fea6303b50f664eb3cefa403f822be"},
      {"g_pal4.bmp", 127, 64, 4, 12, pal4},
      {"g_pal4rle.bmp", 127, 64, 4, 12, pal4},
      {"g_pal8.bmp", 127, 64, 8, 252, pal8},
      {"g_pal8os2.bmp", 127, 64, 8, 256, pal8},
      {"g_pal8rle.bmp", 127, 64, 8, 252, pal8},
      {"g_pal8topdown.bmp", 127, 64, 8, 252, pal8},
      {"g_pal8w125.bmp", 125, 62, 8, 252, "1b8f23a68d74b9b6404759f35d52bb0fe534530edb77cdd0ebac7eb2c59a5582"},
      {"g_rgb24.bmp", 127, 64, 24, 0, rgb},
      {"g_rgb32.bmp", 127, 64, 32, 0, rgb},
      {"g_rgb32bf.bmp", 127, 64, 32, 0, rgb},
      {"q_rgba32.bmp", 127, 64, 32, 0, "d6b4c8b5b19e06e49f6fe20ecf94223962233c20264457e3a558ea088d58960a"},
      {"tiger.bmp", 256, 256, 8, 256, "72459adfb0904c233d77a30f5fe96e4150153610a583432430d12418a787d700"},
  };
  for (const CorpusCase& c : cases) {
    SCOPED_TRACE(c.file);
    std::unique_ptr<gdi::Bitmap> bitmap;
    TTargaImage tga;
    ASSERT_TRUE(LoadImage(test::Corpus(std::string("bmp/") + c.file), false, bitmap, tga));
    // A BMP comes back through bitmap alone, and the Targa result has to stay empty.
    ASSERT_NE(bitmap, nullptr);
    EXPECT_TRUE(tga.Pixels.empty());
    EXPECT_EQ(bitmap->Width(), c.width);
    EXPECT_EQ(bitmap->Height(), c.height);
    EXPECT_EQ(bitmap->BitCount(), c.bits);
    EXPECT_EQ(bitmap->ColorTable().size(), c.colors);
    EXPECT_EQ(test::Sha256Hex(test::RgbBytes(*bitmap)), c.rgbSha256);
  }
}

TEST(BmpCorpus, BadFilesGiveErrors) {
  for (const char* file : {"b_badbitcount.bmp", "b_reallybig.bmp", "b_shortfile.bmp"}) {
    std::unique_ptr<gdi::Bitmap> bitmap;
    TTargaImage tga;
    EXPECT_THROW(LoadImage(test::Corpus(std::string("bmp/") + file), false, bitmap, tga), ReadError) << file;
    // A failed load must leave no half-decoded bitmap behind.
    EXPECT_EQ(bitmap, nullptr);
  }
}

TEST(BmpCorpus, QuestionableRunLengthDecodesWithinTheImage) {
  // Decoders disagree about these pixels; what matters is a whole image and the corners that agree.
  for (const char* file : {"q_pal8rletrns.bmp", "b_badrle.bmp"}) {
    SCOPED_TRACE(file);
    const auto bitmap = ReadBmp(test::FileBytes(test::Corpus(std::string("bmp/") + file)), file);
    ASSERT_EQ(bitmap->Width(), 127);
    ASSERT_EQ(bitmap->Height(), 64);
    // Run-length data is stored bottom-up, so row 63 is the first one decoded and comes before
    // much of what decoders disagree about.
    EXPECT_EQ(bitmap->RgbAt(0, 63), 0x000000u);
    EXPECT_EQ(bitmap->RgbAt(126, 63), 0x665566u);
  }
}

TEST(BmpFormats, SixteenBitsDefaultTo555) {
  // 0x7FFF white, 0x7C00 red, 0x0001 the faintest blue; the row is padded to 8 bytes.
  const auto bitmap = Read({.width = 3, .height = 1, .bits = 16, .pixels = {0xFF, 0x7F, 0x00, 0x7C, 0x01, 0x00, 0, 0}});
  EXPECT_EQ(bitmap->BitCount(), 16);
  EXPECT_EQ(bitmap->RgbAt(0, 0), 0xFFFFFFu);
  EXPECT_EQ(bitmap->RgbAt(1, 0), 0xFF0000u);
  // The five-bit level 1 becomes 8, while level 31 above became 255. Levels are spread over the
  // full range; a bare shift by 3 would leave white at 0xF8F8F8.
  EXPECT_EQ(bitmap->RgbAt(2, 0), 0x000008u);
}

TEST(BmpFormats, BitFieldsGiveTheMasks) {
  // Compression 3 means the masks say where each channel lies. 0xF800 fills the five red bits.
  // 0x0020 is the lowest of six green bits, and 1 of 63 comes out as 4.
  const auto rgb565 = Read({.width = 2, .height = 1, .bits = 16, .compression = 3,
                            .masks = {0xF800, 0x07E0, 0x001F}, .pixels = {0x00, 0xF8, 0x20, 0x00}});
  EXPECT_EQ(rgb565->RgbAt(0, 0), 0xFF0000u);
  EXPECT_EQ(rgb565->RgbAt(1, 0), 0x000400u);
  // Red sits in the lowest byte here, the reverse of the usual order. The fourth byte, 0x44, is
  // under no mask and must not show up in the colour.
  const auto bgr32 = Read({.width = 1, .height = 1, .bits = 32, .compression = 3,
                           .masks = {0x000000FF, 0x0000FF00, 0x00FF0000}, .pixels = {0x11, 0x22, 0x33, 0x44}});
  EXPECT_EQ(bgr32->RgbAt(0, 0), 0x112233u);
}

TEST(BmpFormats, BottomUpAndTopDownRows) {
  // Two rows of one pixel, three bytes plus one of padding each. A positive height stores the
  // bottom row first, so the top pixel is the 2. A negative height stores the top row first and
  // gives the 1.
  const std::vector<std::uint8_t> rows = {1, 1, 1, 0, 2, 2, 2, 0};
  EXPECT_EQ(Read({.width = 1, .height = 2, .pixels = rows})->RgbAt(0, 0), 0x020202u);
  EXPECT_EQ(Read({.width = 1, .height = -2, .pixels = rows})->RgbAt(0, 0), 0x010101u);
}

TEST(BmpFormats, ShortColourTableIsKeptAsStored) {
  // Two entries are declared for a depth that allows 256. The three pixels use indices 1, 0 and 7,
  // and the fourth byte is padding.
  const auto bitmap = Read({.width = 3, .height = 1, .bits = 8, .colorsUsed = 2,
                            .colorTable = {0x102030, 0x405060}, .pixels = {1, 0, 7, 0}});
  ASSERT_EQ(bitmap->ColorTable().size(), 2u);
  EXPECT_EQ(bitmap->IndexAt(0, 0), 1);
  EXPECT_EQ(bitmap->RgbAt(0, 0), 0x405060u);
  EXPECT_EQ(bitmap->IndexAt(2, 0), 7);  // beyond the table: kept, reads as black
  EXPECT_EQ(bitmap->RgbAt(2, 0), 0u);
}

TEST(BmpFormats, LastRowMayLackItsPadding) {
  // Two rows of 4 bytes would need 8, but 7 are given. With a positive height the short row is the
  // top one, so the pixel read below comes from it.
  const auto bitmap = Read({.width = 1, .height = 2, .pixels = {1, 1, 1, 0, 2, 2, 2}});
  EXPECT_EQ(bitmap->RgbAt(0, 0), 0x020202u);
}

TEST(BmpRunLength, EscapesAndClipping) {
  // 4x3 RLE8, bottom-up: row 0 a run that overflows the edge, row 1 a delta, row 2 a literal.
  const std::vector<std::uint8_t> data = {
      6, 5, 0, 0,          // run of 6 (cut at 4), end of line
      0, 2, 2, 0, 1, 3,    // delta right 2, then one pixel 3
      0, 0,                // end of line
      0, 3, 7, 8, 9, 0,    // literal of 3, padded
      0, 1,                // end of bitmap
      9, 9,                // ignored
  };
  // All ten entries are black because the test looks at indices, not colours. Ten entries cover
  // every index in the data, up to 9.
  std::vector<std::uint32_t> table(10, 0);
  const auto bitmap = Read({.width = 4, .height = 3, .bits = 8, .compression = 1, .colorsUsed = 10, .colorTable = table, .pixels = data});
  // Written top row first, so it reads in reverse order of the data: the literal comes first and
  // the clipped run last. Pixels that the delta jumps over, or that a row never reaches, stay 0.
  const std::uint8_t expected[3][4] = {{7, 8, 9, 0}, {0, 0, 3, 0}, {5, 5, 5, 5}};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(bitmap->IndexAt(x, y), expected[y][x]) << x << "," << y;
  }
}

TEST(BmpRunLength, FourBitNibblesAlternate) {
  // The run 5, 0x12 alternates its two nibbles: 1 2 1 2 1. The literal 0, 3 takes three nibbles, 3
  // 4 5, from two bytes and ignores the last nibble. Together they fill the 8 pixels.
  const std::vector<std::uint8_t> data = {5, 0x12, 0, 3, 0x34, 0x50, 0, 1};
  const auto bitmap = Read({.width = 8, .height = 1, .bits = 4, .compression = 2,
                            .colorTable = std::vector<std::uint32_t>(16, 0), .pixels = data});
  const std::uint8_t expected[8] = {1, 2, 1, 2, 1, 3, 4, 5};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(bitmap->IndexAt(x, 0), expected[x]) << x;
}

TEST(BmpRunLength, DataEndingEarlyLeavesZeros) {
  // The run 2, 3 fills the bottom row, then the data stops after the first byte of an escape. That
  // is accepted, and the rows not reached keep index 0.
  const auto bitmap = Read({.width = 2, .height = 2, .bits = 8, .compression = 1, .colorsUsed = 4,
                            .colorTable = {0, 0, 0, 0}, .pixels = {2, 3, 0}});
  EXPECT_EQ(bitmap->IndexAt(0, 1), 3);
  EXPECT_EQ(bitmap->IndexAt(0, 0), 0);
}

TEST(BmpDamage, ClearErrors) {
  auto notBmp = test::MakeBmp({});
  // Spoils the 'B' of the "BM" signature.
  notBmp[0] = 'X';
  auto shortHeader = test::MakeBmp({});
  // The file header takes 14 bytes and the usual info header 40, so 30 bytes end inside the
  // second.
  shortHeader.resize(30);
  auto oddHeader = test::MakeBmp({});
  // Byte 14 begins the info header's own size field, and 20 is no header size the reader accepts.
  oddHeader[14] = 20;
  auto farPixels = test::MakeBmp({.pixels = {1, 2, 3, 0}});
  // Bytes 10 and 11 are the low half of the pixel data offset. Now at least 65535, it points far
  // past the end of this small file.
  farPixels[10] = 0xFF;
  farPixels[11] = 0xFF;
  // The last two cases are about arithmetic: 65536 * 65536 is 2^32, which would wrap to 0 in 32
  // bits, and the sides of the final case are as large as an int allows. They must be refused, not
  // allocated.
  const std::vector<std::uint8_t> files[] = {
      notBmp, shortHeader, oddHeader, farPixels,
      test::MakeBmp({.width = 0, .pixels = {1, 2, 3, 0}}),
      test::MakeBmp({.width = -4, .pixels = {1, 2, 3, 0}}),
      test::MakeBmp({.height = 0, .pixels = {1, 2, 3, 0}}),
      test::MakeBmp({.bits = 8, .compression = 2, .colorTable = {0}}),         // RLE4 at 8 bits
      test::MakeBmp({.bits = 24, .compression = 3, .masks = {1, 2, 4}}),       // bit fields at 24 bits
      test::MakeBmp({.bits = 8, .compression = 4, .colorTable = {0}}),         // embedded JPEG
      test::MakeBmp({.bits = 8, .colorsUsed = 200, .colorTable = {0, 0}}),     // table runs off the end
      test::MakeBmp({.width = 2, .height = 2, .pixels = {1, 2, 3}}),           // rows missing
      test::MakeBmp({.width = 65536, .height = 65536, .bits = 8, .compression = 1, .colorTable = {0}}),
      test::MakeBmp({.width = 0x7FFFFFFF, .height = -0x7FFFFFFF, .bits = 32}),
  };
  for (std::size_t i = 0; i < std::size(files); ++i) {
    // Only ReadError counts. Another exception type, such as a failed allocation, fails the test.
    EXPECT_THROW(ReadBmp(files[i], "bad.bmp"), ReadError) << "case " << i;
  }
}

}  // namespace
}  // namespace wdx
