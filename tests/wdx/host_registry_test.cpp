// The surface registry and the surface, texture, palette and clipper components on a running host.
#include <gtest/gtest.h>

#include <cstring>

#include "host_fixture.h"
#include "platform/win/resources.h"
#include "wdx/clipper.h"
#include "wdx/palette.h"
#include "wdx/surface_components.h"
#include "wdx/surface_registry.h"
#include "wdx/texture.h"

namespace {

using wdx_test::HostFixture;

// Runs the surface registry and its components against a real host, with two small bitmaps built
// in memory as program resources. Put16, Put32 and Bmp24 produce the BMP bytes, the Registry
// fixture installs them and starts the host, and the tests then create surfaces by file name.
// Results are checked through the container's surface: its description, its locked pixels or its
// colour key. Most checks rest on the bitmap sizes, 6x4 and 100x60.
void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(v & 0xFF), b.push_back((v >> 8) & 0xFF);
}
// Low half first, to give the little-endian order BMP uses: 54 becomes the bytes 36 00 00 00 in
// hex.
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) { Put16(b, v & 0xFFFF), Put16(b, v >> 16); }

// A bottom-up 24-bit BMP whose pixel (x, y) is colour(x, y) as 0xRRGGBB.
std::vector<std::uint8_t> Bmp24(int w, int h, std::uint32_t (*colour)(int, int)) {
  // BMP rows are padded to a multiple of four bytes. Width 6 needs 18 bytes and gets 20; width 100
  // needs 300 and gets no padding.
  const int stride = (w * 3 + 3) & ~3;
  std::vector<std::uint8_t> b;
  b.push_back('B'), b.push_back('M');
  // The pixels start at byte 54, after the 14-byte file header and the 40-byte info header. For
  // the 6x4 image the file size is 54 + 20 * 4 = 134.
  Put32(b, 54 + stride * h), Put32(b, 0), Put32(b, 54);
  Put32(b, 40), Put32(b, w), Put32(b, h), Put16(b, 1), Put16(b, 24), Put32(b, 0), Put32(b, stride * h);
  Put32(b, 2835), Put32(b, 2835), Put32(b, 0), Put32(b, 0);
  // A positive height in the header means the bottom row is stored first, so y runs downwards.
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      std::uint32_t c = colour(x, y);
      // Each pixel is stored blue, green, red, which is the low byte of 0xRRGGBB first.
      b.push_back(c & 0xFF), b.push_back((c >> 8) & 0xFF), b.push_back((c >> 16) & 0xFF);
    }
    for (int p = w * 3; p < stride; ++p) b.push_back(0);
  }
  return b;
}

// Left half black, right half white with a grey middle column.
std::uint32_t Halves(int x, int) { return x < 2 ? 0x000000 : x == 2 ? 0x808080 : 0xFFFFFF; }
std::uint32_t Grey(int, int) { return 0x404040; }

// The base class has already made the form when this constructor runs, so only the resources, the
// host and its start are left to do. The image bytes are declared before the table and so are
// destroyed after it.
class Registry : public HostFixture {
 protected:
  Registry()
      : halves_(Bmp24(6, 4, Halves)), wide_(Bmp24(100, 60, Grey)) {
    table_.Add("IMAGE", "HALVES", halves_);
    table_.Add("IMAGE", "wide", wide_);
    // Must come before any test loads an image, since the names are resolved through the installed
    // table: "halves.bmp" is found under "HALVES".
    previous_ = win::InstallProgramResources(&table_);
    MakeHost();
    host_->StartAll();
  }
  // Puts the earlier table back while table_ still exists, so the program is not left pointing at
  // a destroyed member.
  ~Registry() override { win::InstallProgramResources(previous_); }

  // The index must name a live entry: GetSurfaceContainer returns null for a destroyed one.
  // DirectDraw requires dwSize to be filled in before the call.
  ddraw::DDSURFACEDESC2 Describe(int index) {
    ddraw::DDSURFACEDESC2 desc{};
    desc.dwSize = ddraw::kSurfaceDescSize;
    host_->GetSurfaceContainer(index)->Surface->Surface()->GetSurfaceDesc(&desc);
    return desc;
  }
  // Alpha bits of every pixel of row 0, through a lock.
  std::vector<std::uint32_t> RowAlpha(int index) {
    ddraw::IDirectDrawSurface7* s = host_->GetSurfaceContainer(index)->Surface->Surface();
    ddraw::DDSURFACEDESC2 desc{};
    desc.dwSize = ddraw::kSurfaceDescSize;
    EXPECT_EQ(s->Lock(nullptr, &desc, 0, nullptr), ddraw::DD_OK);
    std::vector<std::uint32_t> alpha;
    for (win::DWORD x = 0; x < desc.dwWidth; ++x) {
      // Only 16-bit pixels are read as two bytes; any other depth is read as four, so use this on
      // 16- and 32-bit surfaces. Staying in row 0 makes the pitch unnecessary.
      std::uint32_t v = desc.ddpfPixelFormat.dwRGBBitCount == 16 ? static_cast<std::uint16_t*>(desc.lpSurface)[x]
                                                                 : static_cast<std::uint32_t*>(desc.lpSurface)[x];
      // The bits stay in place, unshifted, so an opaque pixel equals the alpha mask itself, for
      // example 0x8000.
      alpha.push_back(v & desc.ddpfPixelFormat.dwRGBAlphaBitMask);
    }
    s->Unlock(nullptr);
    return alpha;
  }

  std::vector<std::uint8_t> halves_, wide_;
  win::ResourceTable table_;
  const win::ResourceTable* previous_ = nullptr;
};

TEST_F(Registry, NamesShareOneEntryWithoutRegardToCaseUntilTheFirstDestroy) {
  const int a = host_->CreateNewSurface("halves.bmp", 0, 0, 0, 0, 0, 0, wdx::dxmtAuto, wdx::sdFromFile,
                                        wdx::dxstImage, nullptr, 0);
  const int b = host_->CreateNewSurface("HALVES.BMP", 0, 0, 0, 0, 0, 0, wdx::dxmtAuto, wdx::sdFromFile,
                                        wdx::dxstTexture, nullptr, 0);
  EXPECT_EQ(a, b);
  // The second request asked for a texture, yet the width is still 6 and not the power of two 8:
  // the existing entry is returned as first created.
  EXPECT_EQ(Describe(a).dwWidth, 6u);
  host_->DestroySurface(a);
  // Repeating the destroy with the same index must do no harm. The two creations are not counted
  // either, as the first destroy already removes the entry.
  host_->DestroySurface(a);
  EXPECT_EQ(host_->IndexOfSurface("halves.bmp"), -1);
  EXPECT_EQ(host_->GetSurfaceContainer(a), nullptr);
  const int c = host_->CreateNewSurface("halves.bmp", 0, 0, 0, 0, 0, 0, wdx::dxmtAuto, wdx::sdFromFile,
                                        wdx::dxstImage, nullptr, 0);
  EXPECT_EQ(c, a + 1);  // slots are never reused
}

TEST_F(Registry, AMissingFileRaisesWithAnEmptySize) {
  host_->ExceptionIgnore = true;
  try {
    host_->CreateNewSurface("missing.bmp", 0, 0, 0, 0, 0, 0, wdx::dxmtAuto, wdx::sdFromFile, wdx::dxstImage,
                            nullptr, 0);
    FAIL();
  } catch (const wdx::EWDirectXError& e) {
    // rfind with position 0 tests for a prefix, so whatever follows the carriage return is left
    // open.
    EXPECT_EQ(std::string(e.what()).rfind("TWDirectX.CreateNewSurface missing.bmp (0x0x0) File not found\r", 0), 0u);
  }
  // A failed creation must leave no entry behind, or a later request for the name would find it.
  EXPECT_EQ(host_->IndexOfSurface("missing.bmp"), -1);
}

TEST_F(Registry, TexturesGrowToPowersOfTwo) {
  const int i = host_->CreateNewSurface("wide.bmp", 0, 0, 0, 0, 0, 0, wdx::dxmtAuto, wdx::sdFromFile,
                                        wdx::dxstTexture, nullptr, 0);
  // 100 rises to 128 and 60 to 64, each side on its own.
  EXPECT_EQ(Describe(i).dwWidth, 128u);
  EXPECT_EQ(Describe(i).dwHeight, 64u);
}

TEST_F(Registry, ColourKeyBecomesAlphaIn16And32Bits) {
  const int t16 = host_->CreateNewSurface("halves.bmp", wdx::d3dTRANSPARENTBLACK | wdx::d3d16BITSPERPIXEL, 0, 0, 0,
                                          0, 0, wdx::dxmtAuto, wdx::sdFromFile, wdx::dxstTexture, nullptr, 0);
  ddraw::DDSURFACEDESC2 d16 = Describe(t16);
  ASSERT_EQ(d16.ddpfPixelFormat.dwRGBBitCount, 16u);
  ASSERT_EQ(d16.ddpfPixelFormat.dwRGBAlphaBitMask, 0x8000u);
  std::vector<std::uint32_t> a16 = RowAlpha(t16);  // 8 wide: the image stretched to a power of two
  // The first pixel comes from the black half and is keyed out; the last comes from the white half
  // and keeps its alpha bit.
  EXPECT_EQ(a16.front(), 0u);
  EXPECT_EQ(a16.back(), 0x8000u);

  // Without this the next call would find the name and return the 16-bit entry, ignoring the new
  // flags.
  host_->DestroySurface(t16);
  const int t32 = host_->CreateNewSurface(
      "halves.bmp", wdx::d3dTRANSPARENTBLACK | wdx::d3dTRANSPARENTWHITE | wdx::d3d32BITSPERPIXEL, 0, 0, 0, 0, 0,
      wdx::dxmtAuto, wdx::sdFromFile, wdx::dxstTexture, nullptr, 0);
  ddraw::DDSURFACEDESC2 d32 = Describe(t32);
  ASSERT_EQ(d32.ddpfPixelFormat.dwRGBBitCount, 32u);
  std::vector<std::uint32_t> a32 = RowAlpha(t32);
  EXPECT_EQ(a32.front(), d32.ddpfPixelFormat.dwRGBAlphaBitMask);  // black stays opaque
  EXPECT_EQ(a32.back(), 0u);                                       // white wins: transparent
}

TEST_F(Registry, TextureFormatSearchHonoursPaletteAlphaAndDepth) {
  EXPECT_EQ(host_->TextureFormatCount() >= -1, true);
  host_->GetTextureFormats(host_->D3DDevice.Get());
  ASSERT_GT(host_->TextureFormatCount(), 0);
  const int palette = host_->FindTextureFormat(true, false, 8);
  // 0 is a valid index and -1 means not found, so this guards the GetTextureFormat call below.
  ASSERT_GE(palette, 0);
  wdx::TDDPixelFormat_DX6 f{};
  host_->GetTextureFormat(palette, f);
  EXPECT_TRUE(f.dwFlags & ddraw::DDPF_PALETTEINDEXED8);
  const int alpha16 = host_->FindTextureFormat(false, true, 16);
  ASSERT_GE(alpha16, 0);
  host_->GetTextureFormat(alpha16, f);
  EXPECT_TRUE(f.dwFlags & ddraw::DDPF_ALPHAPIXELS);
  EXPECT_NE(f.dwRGBAlphaBitMask, 0xF000u);  // 4-4-4-4 is never chosen
  EXPECT_EQ(host_->FindTextureFormat(false, false, 12), -1);
}

TEST_F(Registry, EmptyImagesAreFilledWithTheirKeyAndExactSizesFallBackToTheScreen) {
  // Width 0 with sdExact takes the primary surface's width, while the given height of 50 is kept.
  const int i = host_->CreateNewSurface("Empty-x", 0, 0, 50, 0, 0x00FF00FF, 0, wdx::dxmtAuto, wdx::sdExact,
                                        wdx::dxstEmptyImage, nullptr, 0);
  wdx::TWDirectDrawBasicSurface* s = host_->GetSurfaceContainer(i)->Surface;
  EXPECT_EQ(s->Width, host_->Primary->Width);
  EXPECT_EQ(s->Height, 50);
  ddraw::DDCOLORKEY key{};
  s->Surface()->GetColorKey(ddraw::DDCKEY_SRCBLT, &key);
  // ColorToPixel supplies the expected value because the pixel layout follows the display's
  // format.
  EXPECT_EQ(key.dwColorSpaceLowValue, s->ColorToPixel(0x00FF00FF));
  std::uint8_t* p = nullptr;
  ASSERT_TRUE(s->LockPixel(3, 7, p));
  std::uint32_t value = 0;
  // Copies just the bytes of one pixel into a zeroed value, so the comparison works at different
  // depths.
  std::memcpy(&value, p, static_cast<std::size_t>(s->Bits() / 8));
  s->Surface()->Unlock(nullptr);
  EXPECT_EQ(value, s->ColorToPixel(0x00FF00FF));
  // Columns run from 0 to Width - 1, so Width is the first one outside.
  EXPECT_FALSE(s->LockPixel(s->Width, 0, p));
}

TEST_F(Registry, SurfaceComponentsGetEmptyNamesInTurnAndShareImages) {
  auto* a = new wdx::TWDirectDrawSurface(form_);
  auto* b = new wdx::TWDirectDrawSurface(form_);
  a->Start(host_);
  b->Start(host_);
  EXPECT_GE(host_->IndexOfSurface("Empty-0"), 0);
  EXPECT_GE(host_->IndexOfSurface("Empty-1"), 0);
  auto* c = new wdx::TWDirectDrawSurface(form_);
  auto* d = new wdx::TWDirectDrawSurface(form_);
  for (auto* s : {c, d}) {
    s->UseFile = true;
    s->Image = "halves.bmp";
    s->SurfaceDimension = wdx::sdFromFile;
    // A deliberately wrong width: sdFromFile must replace it with the image's 6.
    s->Width = 999;
    s->SetColorKey(0xFFFFFF);
    s->Start(host_);
  }
  EXPECT_EQ(c->DDBS(), d->DDBS());
  EXPECT_EQ(c->Width, 6);
  EXPECT_EQ(c->DDBS()->ColorKey(), 0xFFFFFFu);
  // Both components share one registry entry, so stopping c destroys the surface under d as well,
  // and d must then answer null rather than a stale pointer.
  c->Stop();
  EXPECT_EQ(d->DDBS(), nullptr);
  EXPECT_EQ(c->DDBS(), nullptr);
}

TEST_F(Registry, FlexibleImageListsRegisterOneSurfacePerLine) {
  auto* flexible = new wdx::TWDirectDrawFlexibleSurface(form_);
  flexible->SurfaceType = wdx::dxstImageList;
  for (int i = 0; i < 12; ++i) flexible->Images().Add(i % 2 ? "halves.bmp" : "wide.bmp");
  flexible->Start(host_);
  EXPECT_NE(flexible->GetSurface(11), nullptr);
  EXPECT_EQ(flexible->GetSurface(12), nullptr);
  EXPECT_EQ(flexible->GetSurface(0)->Width, 100);
  flexible->SetImageIndex(3);  // only stored for lists
  EXPECT_TRUE(flexible->Active());
  flexible->Stop();
  EXPECT_EQ(flexible->GetSurface(0), nullptr);
}

TEST_F(Registry, TexturesPalettesAndClippersLiveWithTheHost) {
  auto* texture = new wdx::TWDirect3DTexture(form_);
  texture->Image = "wide.bmp";
  auto* palette = new wdx::TWDirectDrawPalette(form_);
  auto* clipper = new wdx::TWDirectDrawClipper(form_);
  EXPECT_EQ(palette->Entries[128], (ddraw::PALETTEENTRY{128, 128, 128, 0}));
  // The components were made after the fixture had started the host; the restart activates them
  // with no Start call of their own.
  host_->StopAll();
  host_->StartAll();
  EXPECT_TRUE(texture->Active());
  EXPECT_TRUE(palette->Active());
  EXPECT_TRUE(clipper->Active());
  win::ComPtr<ddraw::IDirectDrawSurface7> surface;
  texture->GetTexture(surface);
  EXPECT_TRUE(surface);
  clipper->SetHWnd(form_->Handle());
  host_->Primary->SetClipper(clipper);
  host_->StopAll();
  // surface still holds the texture from before the stop, so this also checks that GetTexture
  // clears the pointer it is given.
  texture->GetTexture(surface);
  EXPECT_FALSE(surface);
  EXPECT_FALSE(palette->Active());
  EXPECT_FALSE(clipper->Active());
}

}  // namespace
