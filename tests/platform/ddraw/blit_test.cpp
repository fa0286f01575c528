// Blt and BltFast geometry: stretching, clipping to the target, rectangle checks and busy surfaces.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/platform/ddraw/ddraw_fixture.h"

namespace ddraw {
namespace {

using namespace testing_support;

// Blits between small surfaces and reads single target pixels back to learn which source pixel
// landed there. Numbered sources encode their own coordinates and a new target reads as 0, so one
// read tells both where a pixel came from and whether the blit touched it. Tests build their
// surfaces through the fixture's DirectDraw object, issue Blt or BltFast and check the return code
// before they look at pixels.
class BlitTest : public DirectDrawTest {
 protected:
  // A 32-bit surface whose pixel (x, y) holds 0x00YYXX + 0x010101, so every pixel is distinct.
  ComPtr<IDirectDrawSurface7> Numbered(int width, int height) {
    auto surface = CreatePlain(width, height, Rgb(32, 0xFF0000, 0x00FF00, 0x0000FF));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) WritePixel(surface.Get(), x, y, Number(x, y));
    return surface;
  }
  // The offset keeps the values non-zero, so 0 can mean untouched. Number(2, 1) is 0x010101 +
  // 0x100 + 2 = 0x010203. Values repeat once x reaches 256, where it runs into the next row.
  static DWORD Number(int x, int y) { return 0x010101u + (static_cast<DWORD>(y) << 8) + static_cast<DWORD>(x); }
  ComPtr<IDirectDrawSurface7> Blank(int width, int height) {
    return CreatePlain(width, height, Rgb(32, 0xFF0000, 0x00FF00, 0x0000FF));
  }
};

TEST_F(BlitTest, StretchingUpRepeatsEachPixel) {
  auto source = Numbered(2, 2);
  auto target = Blank(4, 4);
  ASSERT_EQ(target->Blt(nullptr, source.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(ReadPixel(target.Get(), x, y), Number(x / 2, y / 2)) << x << "," << y;
}

TEST_F(BlitTest, StretchingDownPicksNearestPixels) {
  auto source = Numbered(4, 4);
  auto target = Blank(2, 2);
  ASSERT_EQ(target->Blt(nullptr, source.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(ReadPixel(target.Get(), 0, 0), Number(0, 0));
  EXPECT_EQ(ReadPixel(target.Get(), 1, 0), Number(2, 0));
  EXPECT_EQ(ReadPixel(target.Get(), 1, 1), Number(2, 2));
}

TEST_F(BlitTest, StretchedBlitClippedAtTheTargetKeepsItsMapping) {
  auto source = Numbered(2, 2);
  auto target = Blank(3, 3);
  RECT to{-2, -2, 2, 2};  // 4x4, only the lower right quarter is on the target
  ASSERT_EQ(target->Blt(&to, source.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
  // The scale comes from the whole 4x4 rectangle, not from its visible part. Target (0, 0) lies 2
  // pixels into it, and 2 * 2 / 4 = 1 gives source (1, 1).
  EXPECT_EQ(ReadPixel(target.Get(), 0, 0), Number(1, 1));
  EXPECT_EQ(ReadPixel(target.Get(), 1, 1), Number(1, 1));
  EXPECT_EQ(ReadPixel(target.Get(), 2, 2), 0u);
}

TEST_F(BlitTest, SubRectanglesCopyOneToOne) {
  auto source = Numbered(4, 4);
  auto target = Blank(4, 4);
  RECT from{1, 2, 3, 4};
  RECT to{0, 0, 2, 2};
  ASSERT_EQ(target->Blt(&to, source.Get(), &from, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(ReadPixel(target.Get(), 0, 0), Number(1, 2));
  EXPECT_EQ(ReadPixel(target.Get(), 1, 1), Number(2, 3));
  EXPECT_EQ(ReadPixel(target.Get(), 2, 0), 0u);
}

struct FastCase {
  const char* name;
  int x, y;
  RECT from;
  int probeX, probeY;      // a target pixel
  int expectX, expectY;    // the source pixel it must show (-1: untouched)
};

TEST_F(BlitTest, BltFastClipsToTargetAndSource) {
  // Cutting the source rectangle on the left moves the target start as well. In the fourth case it
  // starts at -2, so two columns are dropped and source (0, 0) lands at x = 2. In the third,
  // columns past 3 are dropped and target (1, 0) still shows 2 + 1 = 3.
  const FastCase cases[] = {
      {"negative position", -1, -1, {0, 0, 4, 4}, 0, 0, 1, 1},
      {"over the right edge", 2, 0, {0, 0, 4, 4}, 3, 0, 1, 0},
      {"rectangle wider than the source", 0, 0, {2, 0, 9, 1}, 1, 0, 3, 0},
      {"rectangle left of the source", 0, 0, {-2, 0, 2, 1}, 2, 0, 0, 0},
      {"right edge exactly on the target's", 1, 0, {0, 0, 3, 1}, 3, 0, 2, 0},
      {"completely outside", 10, 10, {0, 0, 4, 4}, 3, 3, -1, -1},
  };
  for (const FastCase& c : cases) {
    auto source = Numbered(4, 4);
    auto target = Blank(4, 4);
    RECT from = c.from;
    // A negative position travels as a wrapped DWORD, -1 as 0xFFFFFFFF, and must be read back as
    // signed. A blit that lies wholly off the target still succeeds.
    ASSERT_EQ(target->BltFast(static_cast<DWORD>(c.x), static_cast<DWORD>(c.y), source.Get(), &from, DDBLTFAST_WAIT), DD_OK)
        << c.name;
    const DWORD expected = c.expectX < 0 ? 0u : Number(c.expectX, c.expectY);
    EXPECT_EQ(ReadPixel(target.Get(), c.probeX, c.probeY), expected) << c.name;
  }
}

TEST_F(BlitTest, CopyWithinOneSurfaceReadsBeforeItWrites) {
  auto surface = Numbered(4, 4);
  RECT from{0, 0, 4, 3};
  ASSERT_EQ(surface->BltFast(0, 1, surface.Get(), &from, DDBLTFAST_NOCOLORKEY), DD_OK);
  // The move is one row down over its own source. A plain top-down copy would overwrite row 1
  // before reading it and smear row 0 downwards, leaving Number(2, 0) here.
  EXPECT_EQ(ReadPixel(surface.Get(), 2, 3), Number(2, 2));
  EXPECT_EQ(ReadPixel(surface.Get(), 2, 1), Number(2, 0));
}

TEST_F(BlitTest, BadRectanglesAndArgumentsAreRefused) {
  auto source = Numbered(4, 4);
  auto target = Blank(4, 4);
  RECT inverted{3, 0, 1, 2};
  // One column too wide for the 4x4 source; Blt refuses this, while BltFast clips it.
  RECT outside{0, 0, 5, 4};
  EXPECT_EQ(target->Blt(nullptr, source.Get(), &inverted, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
  EXPECT_EQ(target->Blt(&inverted, source.Get(), nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
  EXPECT_EQ(target->Blt(nullptr, source.Get(), &outside, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
  EXPECT_EQ(target->Blt(nullptr, nullptr, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDPARAMS);
  DDBLTFX wrongSize;
  wrongSize.dwSize = 64;
  EXPECT_EQ(target->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &wrongSize), DDERR_INVALIDPARAMS);
  EXPECT_EQ(target->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(target->Blt(nullptr, source.Get(), nullptr, DDBLT_KEYSRC, nullptr), DDERR_NOCOLORKEY);
  // Extreme coordinates are refused before any arithmetic on them.
  RECT huge{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  EXPECT_EQ(target->Blt(&huge, source.Get(), nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
  EXPECT_EQ(Fill(target.Get(), 1, &huge), DDERR_INVALIDRECT);
  // A position of 10 is off the target yet accepted, but these extremes are errors; 0x80000000 is
  // the lowest 32-bit signed value.
  EXPECT_EQ(target->BltFast(0x7FFFFFF0u, 0, source.Get(), nullptr, DDBLTFAST_WAIT), DDERR_INVALIDRECT);
  EXPECT_EQ(target->BltFast(0x80000000u, 0, source.Get(), nullptr, DDBLTFAST_WAIT), DDERR_INVALIDRECT);
}

TEST_F(BlitTest, KeyOverrideComesFromTheEffectsRecord) {
  auto source = Numbered(2, 1);
  auto target = Blank(2, 1);
  DDBLTFX fx;
  fx.dwSize = kBltFxSize;
  // The source has no key of its own, so the skipped range, here a single value, can come from fx
  // alone.
  fx.ddckSrcColorkey = {Number(0, 0), Number(0, 0)};
  ASSERT_EQ(target->Blt(nullptr, source.Get(), nullptr, DDBLT_KEYSRCOVERRIDE, &fx), DD_OK);
  EXPECT_EQ(ReadPixel(target.Get(), 0, 0), 0u);
  EXPECT_EQ(ReadPixel(target.Get(), 1, 0), Number(1, 0));
}

TEST_F(BlitTest, StretchedKeyedBlitSkipsKeyedPixelsAtEveryScale) {
  auto source = Numbered(2, 1);
  DDCOLORKEY key{Number(1, 0), Number(1, 0)};
  ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  auto target = Blank(6, 2);
  ASSERT_EQ(Fill(target.Get(), 7), DD_OK);
  ASSERT_EQ(target->Blt(nullptr, source.Get(), nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr), DD_OK);
  // Each source pixel covers three target columns: 0 to 2 copy source 0, while 3 to 5 belong to
  // the keyed one and keep the fill value 7.
  for (int x = 0; x < 6; ++x) EXPECT_EQ(ReadPixel(target.Get(), x, 1), x < 3 ? Number(0, 0) : 7u) << x;
}

TEST_F(BlitTest, PalettizedBlitsCopyIndicesWhateverThePalettes) {
  PALETTEENTRY red[256] = {}, green[256] = {};
  for (int i = 0; i < 256; ++i) {
    // The two palettes share no colour but black at index 0, so matching by colour could not give
    // back 200 or 17.
    red[i] = {static_cast<std::uint8_t>(i), 0, 0, 0};
    green[i] = {0, static_cast<std::uint8_t>(i), 0, 0};
  }
  auto redPalette = CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, red);
  auto greenPalette = CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, green);
  auto source = CreatePlain(2, 1, Palettized8());
  auto target = CreatePlain(4, 2, Palettized8());
  ASSERT_EQ(source->SetPalette(redPalette.Get()), DD_OK);
  ASSERT_EQ(target->SetPalette(greenPalette.Get()), DD_OK);
  WritePixel(source.Get(), 0, 0, 200);
  WritePixel(source.Get(), 1, 0, 17);
  ASSERT_EQ(target->Blt(nullptr, source.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(ReadPixel(target.Get(), 1, 1), 200u);
  EXPECT_EQ(ReadPixel(target.Get(), 3, 0), 17u);
}

TEST_F(BlitTest, LockedSurfacesAreBusy) {
  auto source = Numbered(2, 2);
  auto target = Blank(2, 2);
  DDSURFACEDESC2 desc;
  desc.dwSize = kSurfaceDescSize;
  ASSERT_EQ(source->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  // DDBLT_WAIT does not help against a lock the caller still holds: the blit returns busy, and so
  // do a second Lock and a fill of the same surface.
  EXPECT_EQ(target->Blt(nullptr, source.Get(), nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACEBUSY);
  EXPECT_EQ(source->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
  EXPECT_EQ(Fill(source.Get(), 1), DDERR_SURFACEBUSY);
  ASSERT_EQ(source->Unlock(nullptr), DD_OK);
  EXPECT_EQ(source->Unlock(nullptr), DDERR_NOTLOCKED);
  // One Unlock ends the lock, since the refused second Lock added none.
  EXPECT_EQ(target->Blt(nullptr, source.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
}

}  // namespace
}  // namespace ddraw
