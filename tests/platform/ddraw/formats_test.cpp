// Pixel formats: creation, conversion between any two formats, colour keys and raw fills.
#include <gtest/gtest.h>

#include <array>

#include "tests/platform/ddraw/ddraw_fixture.h"

namespace ddraw {
namespace {

using namespace testing_support;

// Raw values of opaque red, green, blue and white in each format (P8: palette indices 1..4).
struct ConversionCase {
  const char* name;
  DDPIXELFORMAT format;
  // Same colour order as kArgb; the tests compare the two by index.
  std::array<DWORD, 4> raw;
};

std::vector<ConversionCase> ConversionCases() {
  // Rows follow the order of AllColorFormats. Formats with alpha include its bits because the
  // colours are opaque: ARGB1555 red is 0x8000 + 0x7C00 = 0xFC00, while RGB555 white leaves the
  // top bit clear at 0x7FFF.
  const std::array<std::array<DWORD, 4>, 12> raw = {{
      {1, 2, 3, 4},
      {0xE0, 0x1C, 0x03, 0xFF},
      {0xF800, 0x07E0, 0x001F, 0xFFFF},
      {0x001F, 0x07E0, 0xF800, 0xFFFF},
      {0x7C00, 0x03E0, 0x001F, 0x7FFF},
      {0xFC00, 0x83E0, 0x801F, 0xFFFF},
      {0xFF00, 0xF0F0, 0xF00F, 0xFFFF},
      {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},
      {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF},
      {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF},
      {0x000000FF, 0x0000FF00, 0x00FF0000, 0x00FFFFFF},
      {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF},
  }};
  std::vector<ConversionCase> cases;
  const auto formats = AllColorFormats();
  // raw has exactly 12 rows and is indexed without a check, so AllColorFormats must not grow past
  // them on its own.
  for (std::size_t i = 0; i < formats.size(); ++i) cases.push_back({formats[i].name, formats[i].format, raw[i]});
  return cases;
}

constexpr std::array<DWORD, 4> kArgb = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};

class FormatTest : public DirectDrawTest, public testing::WithParamInterface<ConversionCase> {
 protected:
  // A palette whose entries 1..4 are red, green, blue and white, for the palettized format.
  void GivePalette(IDirectDrawSurface7* surface) {
    if (!(GetParam().format.dwFlags & DDPF_PALETTEINDEXED8)) return;
    // The other 252 entries are black, so each test colour has one exact match and index 0 stays
    // distinct from the expected results.
    PALETTEENTRY entries[256] = {};
    entries[1] = {255, 0, 0, 0};
    entries[2] = {0, 255, 0, 0};
    entries[3] = {0, 0, 255, 0};
    entries[4] = {255, 255, 255, 0};
    palette_ = CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries);
    ASSERT_EQ(surface->SetPalette(palette_.Get()), DD_OK);
  }
  ComPtr<IDirectDrawPalette> palette_;
};

TEST_P(FormatTest, ConvertsFromAndBackToArgb8888) {
  auto argb = CreatePlain(4, 1, Rgb(32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000));
  for (int x = 0; x < 4; ++x) WritePixel(argb.Get(), x, 0, kArgb[x]);
  auto target = CreatePlain(4, 1, GetParam().format);
  // The palette must be in place before the blit, because turning ARGB into P8 indices looks the
  // colours up in it.
  GivePalette(target.Get());
  ASSERT_EQ(target->Blt(nullptr, argb.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(ReadPixel(target.Get(), x, 0), GetParam().raw[x]) << "pixel " << x;

  auto back = CreatePlain(4, 1, Rgb(32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000));
  ASSERT_EQ(back->Blt(nullptr, target.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
  // Pure colours survive narrow channels: 5-6-5 red 0xF800 holds 31 of 31, which widens to 255.
  // Formats without alpha come back opaque, hence 0xFFFF0000 again.
  for (int x = 0; x < 4; ++x) EXPECT_EQ(ReadPixel(back.Get(), x, 0), kArgb[x]) << "pixel " << x;
}

TEST_P(FormatTest, SourceColorKeySkipsKeyedPixels) {
  const auto& raw = GetParam().raw;  // red, green, blue, white
  auto source = CreatePlain(3, 1, GetParam().format);
  GivePalette(source.Get());
  // Keyed, unkeyed, keyed: blue, white, blue. Skipping therefore has to stop and start again
  // within one row.
  WritePixel(source.Get(), 0, 0, raw[2]);
  WritePixel(source.Get(), 1, 0, raw[3]);
  WritePixel(source.Get(), 2, 0, raw[2]);
  DDCOLORKEY key{raw[2], raw[2]};
  ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);

  // For P8 this surface has no palette; copying between equal formats moves indices and needs
  // none.
  auto fast = CreatePlain(3, 1, GetParam().format);
  ASSERT_EQ(Fill(fast.Get(), raw[0]), DD_OK);
  ASSERT_EQ(fast->BltFast(0, 0, source.Get(), nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
  EXPECT_EQ(ReadPixel(fast.Get(), 0, 0), raw[0]);
  EXPECT_EQ(ReadPixel(fast.Get(), 1, 0), raw[3]);
  EXPECT_EQ(ReadPixel(fast.Get(), 2, 0), raw[0]);

  auto keyed = CreatePlain(3, 1, GetParam().format);
  ASSERT_EQ(Fill(keyed.Get(), raw[1]), DD_OK);
  ASSERT_EQ(keyed->Blt(nullptr, source.Get(), nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(ReadPixel(keyed.Get(), 0, 0), raw[1]);
  EXPECT_EQ(ReadPixel(keyed.Get(), 1, 0), raw[3]);

  // Without the key flag every pixel is copied.
  ASSERT_EQ(keyed->BltFast(0, 0, source.Get(), nullptr, DDBLTFAST_NOCOLORKEY), DD_OK);
  EXPECT_EQ(ReadPixel(keyed.Get(), 0, 0), raw[2]);
}

TEST_P(FormatTest, CreatedFormatIsReportedBack) {
  // Five pixels take 5 bytes at 8 bits and 15 at 24, so both need padding to reach a pitch that is
  // a multiple of 4.
  auto surface = CreatePlain(5, 3, GetParam().format);
  DDSURFACEDESC2 desc;
  desc.dwSize = kSurfaceDescSize;
  ASSERT_EQ(surface->GetSurfaceDesc(&desc), DD_OK);
  EXPECT_EQ(desc.dwWidth, 5u);
  EXPECT_EQ(desc.dwHeight, 3u);
  EXPECT_EQ(desc.ddpfPixelFormat.dwFlags, GetParam().format.dwFlags);
  EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, GetParam().format.dwRGBBitCount);
  EXPECT_EQ(desc.ddpfPixelFormat.dwRBitMask, GetParam().format.dwRBitMask);
  EXPECT_EQ(desc.ddpfPixelFormat.dwRGBAlphaBitMask, GetParam().format.dwRGBAlphaBitMask);
  EXPECT_EQ(desc.lPitch % 4, 0);
  // The lower bound is the unpadded row: 5 * 24 / 8 = 15, so a pitch of 16 passes.
  EXPECT_GE(desc.lPitch, static_cast<LONG>(5 * GetParam().format.dwRGBBitCount / 8));
}

// gtest calls ConversionCases while registering tests, before a fixture or its machine exists, and
// uses the case name as the test's suffix.
INSTANTIATE_TEST_SUITE_P(AllFormats, FormatTest, testing::ValuesIn(ConversionCases()),
                         [](const auto& info) { return std::string(info.param.name); });

using FillTest = DirectDrawTest;

TEST_F(FillTest, FillValuesAreStoredUnconverted) {
  struct Case {
    DDPIXELFORMAT format;
    DWORD fill;
    DWORD stored;
  };
  // The value is cut to the pixel's size and otherwise kept: 0xAB123456 loses its top byte at 24
  // bits but not at 32, and 0x1234 becomes 0x34 in one byte.
  const Case cases[] = {
      {Rgb(16, 0xF800, 0x07E0, 0x001F), 0xF81F, 0xF81F},
      {Rgb(16, 0x7C00, 0x03E0, 0x001F), 0xF81F, 0xF81F},  // not a 5-5-5 colour, stored anyway
      {Rgb(24, 0xFF0000, 0x00FF00, 0x0000FF), 0xAB123456, 0x123456},
      {Rgb(32, 0xFF0000, 0x00FF00, 0x0000FF), 0xAB123456, 0xAB123456},
      {Palettized8(), 0x1234, 0x34},
      {Rgb(8, 0xE0, 0x1C, 0x03), 0xE3, 0xE3},
  };
  for (const Case& c : cases) {
    auto surface = CreatePlain(3, 2, c.format);
    // Covers columns 1 and 2 of both rows, leaving column 0 to show that the fill kept to its
    // rectangle.
    RECT part{1, 0, 3, 2};
    ASSERT_EQ(Fill(surface.Get(), c.fill, &part), DD_OK);
    EXPECT_EQ(ReadPixel(surface.Get(), 0, 0), 0u);
    EXPECT_EQ(ReadPixel(surface.Get(), 1, 0), c.stored);
    EXPECT_EQ(ReadPixel(surface.Get(), 2, 1), c.stored);
  }
}

TEST_F(FillTest, UnstorableFormatsAreRefused) {
  DDPIXELFORMAT fourCC = Rgb(16, 0xF800, 0x07E0, 0x001F);
  fourCC.dwFlags |= DDPF_FOURCC;
  DDPIXELFORMAT noKind = Rgb(16, 0xF800, 0x07E0, 0x001F);
  noKind.dwFlags = 0;  // what the registry's unknown depths produce
  // fourCC is a storable 5-6-5 format apart from its extra flag. Among the masks, 0x0FE0 shares
  // bit 0x0800 with 0xF800, and 0x1F800 needs a 17th bit.
  const DDPIXELFORMAT refused[] = {
      fourCC, noKind,
      Rgb(16, 0xF800, 0x0FE0, 0x001F),  // overlapping masks
      Rgb(12, 0xF00, 0x0F0, 0x00F),     // no such depth
      Rgb(16, 0, 0, 0),                 // no masks
      Rgb(16, 0x1F800, 0x07E0, 0x001F), // mask beyond the pixel
  };
  for (const DDPIXELFORMAT& format : refused) {
    DDSURFACEDESC2 desc = Describe(4, 4, DDSCAPS_OFFSCREENPLAIN, format);
    ComPtr<IDirectDrawSurface7> surface;
    EXPECT_EQ(dd_->CreateSurface(&desc, surface.ReleaseAndGetAddressOf(), nullptr), DDERR_INVALIDPIXELFORMAT);
    EXPECT_FALSE(surface);
  }
}

TEST_F(FillTest, NoPixelFormatMeansTheDisplayFormat) {
  // Describe without a format leaves DDSD_PIXELFORMAT unset.
  auto surface = Create(Describe(4, 4, DDSCAPS_OFFSCREENPLAIN));
  DDPIXELFORMAT format;
  ASSERT_EQ(surface->GetPixelFormat(&format), DD_OK);
  EXPECT_EQ(format.dwRGBBitCount, 32u);
  EXPECT_EQ(format.dwRBitMask, 0xFF0000u);
}

class SixteenBitDesktop : public DirectDrawTest {
 protected:
  // Static because it runs to build the base class argument, before the object exists. SetUp would
  // be too late: the machine is made in the base constructor.
  static MachineSettings Settings() {
    MachineSettings settings = MachineSettings::Default();
    settings.desktopMode = {800, 600, 16};
    return settings;
  }
  SixteenBitDesktop() : DirectDrawTest(Settings()) {}
};

TEST_F(SixteenBitDesktop, PlainSurfacesTakeTheDesktopFormat) {
  auto surface = Create(Describe(4, 4, DDSCAPS_OFFSCREENPLAIN));
  DDPIXELFORMAT format;
  ASSERT_EQ(surface->GetPixelFormat(&format), DD_OK);
  EXPECT_EQ(format.dwRGBBitCount, 16u);
  // 0xF800 tells 5-6-5 from 5-5-5, whose red mask is 0x7C00.
  EXPECT_EQ(format.dwRBitMask, 0xF800u);
  DDSURFACEDESC2 mode;
  mode.dwSize = kSurfaceDescSize;
  ASSERT_EQ(dd_->GetDisplayMode(&mode), DD_OK);
  EXPECT_EQ(mode.dwWidth, 800u);
  EXPECT_EQ(mode.ddpfPixelFormat.dwRGBBitCount, 16u);
}

}  // namespace
}  // namespace ddraw
