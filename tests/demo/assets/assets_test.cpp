// The embedded assets read back through the family's own readers: every resource of the table is
// there, and each has the format facts the demo relies on.
#include "demo/assets/asset_resources.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <string>

#include "demo/texts.h"
#include "tests/demo/assets/graveyard_scan.h"
#include "wdx/common/bmp_reader.h"
#include "wdx/common/jpeg_reader.h"

namespace {

using Bytes = std::span<const std::uint8_t>;

// A missing resource records a failure but does not stop the test: the caller gets an empty span.
// Tests that index into the bytes must therefore assert the size first.
Bytes Asset(std::string_view type, std::string_view name) {
  const auto bytes = demo::AssetResources().Find(type, name);
  EXPECT_TRUE(bytes.has_value()) << type << " " << name;
  return bytes.value_or(Bytes{});
}

std::unique_ptr<gdi::Bitmap> Bitmap(std::string_view type, std::string_view name) {
  return wdx::ReadBmp(Asset(type, name), name);
}

// Colours are 0xRRGGBB, as RgbAt returns them. Magenta is the key of the buttons, black that of
// sprites, font and mask, and kWindowKey fills the scene window in the overlay.
constexpr std::uint32_t kBlack = 0x000000, kMagenta = 0xFF00FF, kWindowKey = 0xF808F8;

TEST(Assets, TheTableHoldsEveryResourceUnderItsTypeWithoutRegardToCase) {
  struct Entry {
    const char* type;
    const char* name;
  };
  const Entry entries[] = {{"IMAGE", "btn1a"}, {"IMAGE", "BTN6B"}, {"IMAGE", "concrete"}, {"IMAGE", "Ground"},
                           {"IMAGE", "SAND"}, {"IMAGE", "stone"}, {"BITMAP", "overlay"}, {"BITMAP", "PLNT06SI"},
                           {"BITMAP", "tree19si"}, {"BITMAP", "font"}, {"BITMAP", "MASK"}, {"BINARY", "graveyard"},
                           {"BINARY", "song1"}, {"BINARY", "SONG2"}, {"BINARY", "Song3"}, {"BINARY", "nfo"}};
  for (const Entry& e : entries) EXPECT_FALSE(Asset(e.type, e.name).empty()) << e.type << " " << e.name;
  // The 26 entries are 12 button images (six buttons in two looks), 4 textures, 5 bitmaps and 5
  // binaries. A new asset has to raise this number.
  EXPECT_EQ(demo::AssetResources().Entries().size(), 26u);
  EXPECT_FALSE(demo::AssetResources().Find("BITMAP", "BTN1A").has_value());  // the type matters too
}

TEST(Assets, ButtonsAre24BitKeyedOnMagentaWithTheStripWidths) {
  // Indexed by button, not by look: BTN1A and BTN1B must both be 116 wide.
  const int widths[6] = {116, 108, 119, 132, 75, 136};
  for (int b = 0; b < 6; ++b)
    for (const char* look : {"A", "B"}) {
      const std::string name = "BTN" + std::to_string(b + 1) + look;
      SCOPED_TRACE(name);
      const auto bitmap = Bitmap("IMAGE", name);
      EXPECT_EQ(bitmap->BitCount(), 24);
      EXPECT_EQ(bitmap->Width(), widths[b]);
      EXPECT_EQ(bitmap->Height(), 42);
      EXPECT_EQ(bitmap->RgbAt(0, 0), kMagenta);  // the rounded corner is transparent
      EXPECT_NE(bitmap->RgbAt(widths[b] / 2, 21), kMagenta);
    }
  // The two looks of a button must not be the same picture stored twice; only the first button is
  // compared.
  EXPECT_FALSE(std::equal(Asset("IMAGE", "BTN1A").begin(), Asset("IMAGE", "BTN1A").end(), Asset("IMAGE", "BTN1B").begin()));
}

struct JpegHeader {
  int width = 0, height = 0, components = 0;
};

// Reads only the header, straight through libjpeg, to get the stored component count. On a libjpeg
// error the result stays all zero, so the caller's size checks fail instead of the process ending.
JpegHeader ReadJpegHeader(Bytes bytes) {
  struct Errors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
  } errors{};
  jpeg_decompress_struct info {};
  info.err = jpeg_std_error(&errors.base);
  // libjpeg's default error_exit ends the process, and a replacement must not return, hence the
  // jump. The cast from c->err back to Errors works only while base is the first member.
  errors.base.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<Errors*>(c->err)->jump, 1); };
  JpegHeader header;
  if (setjmp(errors.jump) == 0) {
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    header = {static_cast<int>(info.image_width), static_cast<int>(info.image_height), info.num_components};
  }
  // Reached after success and after the jump alike, so the decoder's memory is released on both
  // paths.
  jpeg_destroy_decompress(&info);
  return header;
}

TEST(Assets, SceneTexturesAreThreeComponentJpegsOfTheirSizes) {
  struct Texture {
    const char* name;
    int width, height;
  };
  for (const Texture& t : {Texture{"CONCRETE", 128, 128}, {"GROUND", 256, 256}, {"SAND", 64, 64}, {"STONE", 167, 283}}) {
    SCOPED_TRACE(t.name);
    const JpegHeader header = ReadJpegHeader(Asset("IMAGE", t.name));
    EXPECT_EQ(header.width, t.width);
    EXPECT_EQ(header.height, t.height);
    EXPECT_EQ(header.components, 3);
    const auto decoded = wdx::ReadJpeg(Asset("IMAGE", t.name), t.name);  // decodes to the end
    EXPECT_EQ(decoded->Width(), t.width);
  }
}

// No pixel may be so dark that a 5-6-5 surface turns it into the black key: sprite pixels are
// either the key or clearly visible.
TEST(Assets, SpritesAre8BitOnBlackWithCleanEdges) {
  struct Sprite {
    const char* name;
    int width, height;
  };
  for (const Sprite& s : {Sprite{"PLNT06SI", 200, 171}, {"TREE19SI", 229, 377}}) {
    SCOPED_TRACE(s.name);
    const auto bitmap = Bitmap("BITMAP", s.name);
    ASSERT_EQ(bitmap->BitCount(), 8);
    ASSERT_EQ(bitmap->Width(), s.width);
    ASSERT_EQ(bitmap->Height(), s.height);
    int painted = 0, murky = 0;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        const std::uint32_t c = bitmap->RgbAt(x, y);
        if (c == kBlack) continue;
        ++painted;
        const int r = c >> 16, g = (c >> 8) & 255, b = c & 255;
        // A 5-6-5 surface drops the low 3 bits of red and blue and the low 2 of green. So (7, 3,
        // 7) becomes 0, the key, and would vanish, while (8, 0, 0) keeps a red of 1.
        if (r < 8 && g < 4 && b < 8) ++murky;
      }
    EXPECT_EQ(bitmap->RgbAt(0, s.height - 1), kBlack);
    // At least a twentieth of the area must be painted, so an almost blank sprite fails: for
    // PLNT06SI that is more than 1710 pixels.
    EXPECT_GT(painted, s.width * s.height / 20);
    EXPECT_EQ(murky, 0);
    // Stored upside down, because the billboard shows the first row at its bottom: the roots are
    // in the first row, the crown's tips never reach the last.
    int firstRow = 0, lastRow = 0;
    for (int x = 0; x < s.width; ++x) {
      firstRow += bitmap->RgbAt(x, 0) != kBlack;
      lastRow += bitmap->RgbAt(x, s.height - 1) != kBlack;
    }
    EXPECT_GT(firstRow, 0);
    EXPECT_EQ(lastRow, 0);
  }
}

TEST(Assets, FontGlyphsStayWithinTheirAdvanceWidths) {
  const auto font = Bitmap("BITMAP", "FONT");
  ASSERT_EQ(font->BitCount(), 8);
  ASSERT_EQ(font->Width(), 6000);
  ASSERT_EQ(font->Height(), 32);
  // The font is one strip of 32 by 32 cells indexed directly by character code: 'A' (65) starts at
  // x = 2080. Lit pixels at or right of the glyph's advance width count as outside, where they
  // would run into the next character.
  for (int code = 32; code <= 122; ++code) {
    int inside = 0, outside = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if (font->RgbAt(32 * code + x, y) != kBlack) ++(x < demo::GlyphWidths[code] ? inside : outside);
    EXPECT_EQ(outside, 0) << "code " << code;
    // The space must be blank; every other code in the range needs at least one lit pixel, which
    // catches a missing glyph.
    if (code == 32) EXPECT_EQ(inside, 0);
    else EXPECT_GT(inside, 0) << "code " << code;
  }
}

TEST(Assets, OverlayAndMaskShareTheFrameOutline) {
  const auto overlay = Bitmap("BITMAP", "OVERLAY");
  const auto mask = Bitmap("BITMAP", "MASK");
  ASSERT_EQ(overlay->BitCount(), 8);
  ASSERT_EQ(mask->BitCount(), 4);
  ASSERT_EQ(mask->ColorTable().size(), 2u);
  for (const auto* b : {overlay.get(), mask.get()}) {
    ASSERT_EQ(b->Width(), 596);
    ASSERT_EQ(b->Height(), 692);
  }
  // The shaper takes the bottom-right pixel as the outside colour, so it must be black for the
  // white area to become the window's region.
  EXPECT_EQ(mask->RgbAt(595, 691), kBlack);
  int inside = 0, darkInside = 0, windowPixels = 0;
  for (int y = 0; y < 692; ++y)
    for (int x = 0; x < 596; ++x) {
      const std::uint32_t m = mask->RgbAt(x, y), o = overlay->RgbAt(x, y);
      // Asserting stops at the first bad pixel; an expectation could report up to 412432 of them.
      ASSERT_TRUE(m == kBlack || m == 0xFFFFFF);
      if (m == kBlack) {
        ASSERT_EQ(o, kBlack) << "overlay painted outside the mask at " << x << "," << y;
        continue;
      }
      ++inside;
      darkInside += o == kBlack;
      windowPixels += o == kWindowKey;
    }
  EXPECT_LT(darkInside, inside / 100);          // only the dithered rim of the arch fades to black
  EXPECT_GT(windowPixels, 480 * 440);           // the scene window
  // Samples 18 points, x = 125 to 465, along one row that must not show the scene window's key
  // colour.
  for (int x = 125; x < 468; x += 20) EXPECT_NE(overlay->RgbAt(x, 138), kWindowKey);  // the button strip
}

TEST(Assets, MaskTopFormsADitheredArchOfShortRuns) {
  const auto mask = Bitmap("BITMAP", "MASK");
  int runs = 0;
  // A run is counted at its left end: a lit pixel whose left neighbour is black. Scanning starts
  // at x = 1 so that the neighbour exists, which means a run beginning in column 0 is not counted.
  // More than 300 runs in 70 rows is over four per row on average.
  for (int y = 0; y < 70; ++y)
    for (int x = 1; x < 596; ++x) runs += mask->RgbAt(x, y) != kBlack && mask->RgbAt(x - 1, y) == kBlack;
  EXPECT_GT(runs, 300);
  int middleRuns = 0;  // lower rows are one run from about x = 25 to 570
  for (int x = 1; x < 596; ++x) middleRuns += mask->RgbAt(x, 400) != kBlack && mask->RgbAt(x - 1, 400) == kBlack;
  EXPECT_EQ(middleRuns, 1);
}

TEST(Assets, GraveyardIsABinaryXFileTheLoaderCanDraw) {
  const Bytes file = Asset("BINARY", "GRAVEYARD");
  // Guards the copy of the 16 header bytes below.
  ASSERT_GE(file.size(), 16u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 16), "xof 0302bin 0032");
  EXPECT_GE(file.size(), 250u * 1024);
  EXPECT_LE(file.size(), 400u * 1024);
  const demo_test::SceneFacts facts = demo_test::ScanGraveyard(file);
  EXPECT_EQ(facts.readFailure, "");
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(facts.problems.empty()) << facts.problems.front();
  EXPECT_GE(facts.triangles, 8000);
  // 65536 vertices is the most that 16-bit indices, 0 to 65535, can address.
  EXPECT_LE(facts.maxVertices, 65536);
  EXPECT_GT(facts.frames, 10);
  EXPECT_GT(facts.materialReferences, 0);
  EXPECT_GT(facts.inlineMaterials, 0);
  EXPECT_GT(facts.meshesWithSeveralMaterials, 0);
  EXPECT_EQ(facts.textures, (std::set<std::string>{"CONCRETE.jpg", "GROUND.jpg", "SAND.jpg", "STONE.jpg"}));
}

// Cuts a fixed-width text field at its first zero byte; a field filled to the end has none, find
// gives npos and the whole field is kept. The caller must make sure that at + length lies within
// the bytes.
std::string Field(Bytes bytes, std::size_t at, std::size_t length) {
  std::string s(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
  return s.substr(0, s.find('\0'));
}

TEST(Assets, SongsAreModulesTitledLikeTheDemoTitlesThem) {
  const Bytes xm = Asset("BINARY", "SONG1");
  ASSERT_GT(xm.size(), 60u);
  EXPECT_EQ(Field(xm, 0, 17), "Extended Module: ");
  // The version is little-endian: byte 58 holds 0x04 and byte 59 holds 0x01.
  EXPECT_EQ(xm[58] | (xm[59] << 8), 0x0104);
  EXPECT_EQ(Field(xm, 17, 20), demo::SongTitle(0));
  for (int song : {1, 2}) {
    const Bytes mod = Asset("BINARY", song == 1 ? "SONG2" : "SONG3");
    // The signature occupies bytes 1080 to 1083, so a shorter file must stop here.
    ASSERT_GT(mod.size(), 1084u);
    EXPECT_EQ(Field(mod, 1080, 4), "M.K.");
    EXPECT_EQ(Field(mod, 0, 20), demo::SongTitle(song));
  }
}

TEST(Assets, NfoIs1316LinesOfCodePage437EndingInCrLf) {
  const Bytes nfo = Asset("BINARY", "NFO");
  EXPECT_GT(nfo.size(), 80u * 1024);
  EXPECT_LT(nfo.size(), 100u * 1024);
  int lines = 0;
  std::size_t lineStart = 0, longest = 0;
  for (std::size_t i = 0; i < nfo.size(); ++i) {
    ASSERT_NE(nfo[i], '\t') << "at byte " << i;
    ASSERT_NE(nfo[i], 0x1B) << "at byte " << i;
    // The LF of a proper pair is skipped together with its CR below, so an LF seen here has no CR
    // before it.
    if (nfo[i] == '\n') ADD_FAILURE() << "bare LF at byte " << i;
    if (nfo[i] != '\r') continue;
    // Must come before the next check, which reads the byte after the CR.
    ASSERT_LT(i + 1, nfo.size());
    ASSERT_EQ(nfo[i + 1], '\n') << "bare CR at byte " << i;
    longest = std::max(longest, i - lineStart);
    // Steps over the LF and starts the next line behind it. For "AB\r\n" the CR is at i = 2, the
    // length is 2, i becomes 3 and lineStart 4.
    ++lines, ++i, lineStart = i + 1;
  }
  EXPECT_EQ(lineStart, nfo.size());  // the last line ends in CR LF too
  EXPECT_EQ(lines, 1316);
  // Lengths exclude CR LF, and in code page 437 a byte is one character, so this is also the width
  // in columns.
  EXPECT_LE(longest, 83u);
}

}  // namespace
