// Surface kinds and their parts: lock pitch, mip-map chains, attached z-buffers, palettes with
// alpha, device contexts, video-memory accounting.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ddraw/surface.h"
#include "platform/gdi/dc.h"
#include "tests/platform/ddraw/ddraw_fixture.h"

namespace ddraw {
namespace {

using namespace testing_support;

using SurfaceTest = DirectDrawTest;

TEST_F(SurfaceTest, LockGivesPitchAndPointerOfTheRectangle) {
  auto surface = CreatePlain(3, 4, Rgb(24, 0xFF0000, 0x00FF00, 0x0000FF));
  DDSURFACEDESC2 whole;
  whole.dwSize = kSurfaceDescSize;
  ASSERT_EQ(surface->Lock(nullptr, &whole, DDLOCK_WAIT, nullptr), DD_OK);
  EXPECT_EQ(whole.lPitch, 12);  // 9 bytes of pixels, rows kept on 4-byte boundaries
  EXPECT_TRUE(whole.dwFlags & DDSD_LPSURFACE);
  // Kept past Unlock for its address alone; the next lock must find the pixels in the same place
  // for the comparison below to hold.
  auto* base = static_cast<std::uint8_t*>(whole.lpSurface);
  ASSERT_EQ(surface->Unlock(nullptr), DD_OK);

  RECT part{1, 2, 3, 4};
  DDSURFACEDESC2 desc;
  desc.dwSize = kSurfaceDescSize;
  ASSERT_EQ(surface->Lock(&part, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  // Two rows of 12 bytes and one pixel of 3 bytes: 27 bytes past the start.
  EXPECT_EQ(static_cast<std::uint8_t*>(desc.lpSurface), base + 2 * 12 + 1 * 3);
  ASSERT_EQ(surface->Unlock(&part), DD_OK);

  // The right edge 4 is beyond the width of 3. A lock refuses such a rectangle, where a blit to
  // the windowed primary clips it.
  RECT outside{2, 2, 4, 4};
  EXPECT_EQ(surface->Lock(&outside, &desc, DDLOCK_WAIT, nullptr), DDERR_INVALIDRECT);
  DDSURFACEDESC2 wrongSize;
  wrongSize.dwSize = 108;
  EXPECT_EQ(surface->Lock(nullptr, &wrongSize, DDLOCK_WAIT, nullptr), DDERR_INVALIDPARAMS);
}

TEST_F(SurfaceTest, MipMapLevelsAreReachedOneByOne) {
  DDSURFACEDESC2 desc = Describe(64, 32, DDSCAPS_TEXTURE | DDSCAPS_MIPMAP | DDSCAPS_COMPLEX | DDSCAPS_SYSTEMMEMORY,
                                 Rgb(16, 0x0F00, 0x00F0, 0x000F, 0xF000));
  desc.dwFlags |= DDSD_MIPMAPCOUNT | DDSD_TEXTURESTAGE;
  desc.dwMipMapCount = 3;
  desc.dwTextureStage = 1;
  ComPtr<IDirectDrawSurface7> level = Create(desc);
  const DWORD sizes[][2] = {{64, 32}, {32, 16}, {16, 8}};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(level) << "level " << i;
    DDSURFACEDESC2 got;
    got.dwSize = kSurfaceDescSize;
    ASSERT_EQ(level->GetSurfaceDesc(&got), DD_OK);
    EXPECT_EQ(got.dwWidth, sizes[i][0]);
    EXPECT_EQ(got.dwHeight, sizes[i][1]);
    // The count is what remains from this level down: 3, 2, 1.
    EXPECT_EQ(got.dwMipMapCount, static_cast<DWORD>(3 - i));
    EXPECT_EQ(got.dwTextureStage, 1u);
    EXPECT_EQ(got.ddpfPixelFormat.dwRGBAlphaBitMask, 0xF000u);
    DDSCAPS2 caps;
    caps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_MIPMAP;
    ComPtr<IDirectDrawSurface7> next;
    const HRESULT hr = level->GetAttachedSurface(&caps, next.ReleaseAndGetAddressOf());
    // The last level has nothing attached, so a walk down the chain ends on DDERR_NOTFOUND and not
    // on a null pointer with DD_OK.
    EXPECT_EQ(hr, i < 2 ? DD_OK : DDERR_NOTFOUND);
    // Takes over the next level and lets go of the one above. The top level's pointer is thus gone
    // after the first round, and the lower levels must stay usable through the reference held
    // here.
    level = next;
  }
}

TEST_F(SurfaceTest, MipMapCountsBeyondTheChainAreRefused) {
  DDSURFACEDESC2 desc = Describe(4, 4, DDSCAPS_TEXTURE | DDSCAPS_MIPMAP | DDSCAPS_COMPLEX, Rgb(16, 0xF800, 0x07E0, 0x001F));
  desc.dwFlags |= DDSD_MIPMAPCOUNT;
  desc.dwMipMapCount = 4;  // 4x4, 2x2, 1x1 is all there is
  ComPtr<IDirectDrawSurface7> surface;
  EXPECT_EQ(dd_->CreateSurface(&desc, surface.ReleaseAndGetAddressOf(), nullptr), DDERR_INVALIDPARAMS);
  desc.dwMipMapCount = 3;
  EXPECT_EQ(dd_->CreateSurface(&desc, surface.ReleaseAndGetAddressOf(), nullptr), DD_OK);
}

TEST_F(SurfaceTest, ZBufferIsAttachedAndFoundByCaps) {
  auto target = Create(Describe(8, 6, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_SYSTEMMEMORY));
  // The expected pitch is 8 pixels times the bytes of one: 8 x 2 = 16, 8 x 4 = 32, 8 x 3 = 24.
  // These are multiples of 4 already, so no padding shows.
  struct Case {
    DDPIXELFORMAT format;
    LONG pitch;
  };
  for (const Case& c : {Case{Depth(16), 16}, Case{Depth(32, 8), 32}, Case{Depth(32), 32}, Case{Depth(24), 24}}) {
    auto z = Create(Describe(8, 6, DDSCAPS_ZBUFFER | DDSCAPS_SYSTEMMEMORY, c.format));
    ASSERT_TRUE(z);
    ASSERT_EQ(target->AddAttachedSurface(z.Get()), DD_OK);
    EXPECT_EQ(target->AddAttachedSurface(z.Get()), DDERR_SURFACEALREADYATTACHED);
    DDSCAPS2 caps;
    caps.dwCaps = DDSCAPS_ZBUFFER;
    ComPtr<IDirectDrawSurface7> found;
    ASSERT_EQ(target->GetAttachedSurface(&caps, found.ReleaseAndGetAddressOf()), DD_OK);
    EXPECT_EQ(found.Get(), z.Get());
    DDSURFACEDESC2 desc;
    desc.dwSize = kSurfaceDescSize;
    ASSERT_EQ(z->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(desc.lPitch, c.pitch);
    EXPECT_TRUE(desc.ddpfPixelFormat.dwFlags & DDPF_ZBUFFER);
    z->Unlock(nullptr);
    DDBLTFX fx;
    fx.dwSize = kBltFxSize;
    // The fill value is stored as given and not scaled to the depth: 0xFFFF reads back as 0xFFFF
    // in the 24- and 32-bit formats too.
    fx.dwFillDepth = 0xFFFF;
    EXPECT_EQ(z->Blt(nullptr, nullptr, nullptr, DDBLT_DEPTHFILL | DDBLT_WAIT, &fx), DD_OK);
    EXPECT_EQ(ReadPixel(z.Get(), 7, 5), 0xFFFFu);
    // Detached before the next round, or the search for DDSCAPS_ZBUFFER could find the previous
    // format's buffer.
    ASSERT_EQ(target->DeleteAttachedSurface(0, z.Get()), DD_OK);
  }
  // Three refusals follow: a z-buffer smaller than the 8x6 target, a surface of the right size
  // that is no z-buffer, and the target itself.
  auto small = Create(Describe(4, 4, DDSCAPS_ZBUFFER | DDSCAPS_SYSTEMMEMORY, Depth(16)));
  EXPECT_EQ(target->AddAttachedSurface(small.Get()), DDERR_CANNOTATTACHSURFACE);
  auto plain = CreatePlain(8, 6, Rgb(16, 0xF800, 0x07E0, 0x001F));
  EXPECT_EQ(target->AddAttachedSurface(plain.Get()), DDERR_CANNOTATTACHSURFACE);
  EXPECT_EQ(target->AddAttachedSurface(target.Get()), DDERR_CANNOTATTACHSURFACE);
  // A z-buffer needs its format.
  DDSURFACEDESC2 noFormat = Describe(8, 6, DDSCAPS_ZBUFFER);
  ComPtr<IDirectDrawSurface7> refused;
  EXPECT_EQ(dd_->CreateSurface(&noFormat, refused.ReleaseAndGetAddressOf(), nullptr), DDERR_INVALIDPIXELFORMAT);
}

TEST_F(SurfaceTest, AlphaPalettesGiveTheirFlagsAsAlpha) {
  PALETTEENTRY entries[256] = {};
  // Full red with 0x80 in the flags byte, which a palette made with DDPCAPS_ALPHA reads as alpha.
  entries[5] = {255, 0, 0, 0x80};
  for (DWORD caps : {DWORD{DDPCAPS_8BIT | DDPCAPS_ALLOW256 | DDPCAPS_ALPHA}, DWORD{DDPCAPS_8BIT | DDPCAPS_ALLOW256}}) {
    auto palette = CreatePalette(caps, entries);
    DWORD got = 0;
    ASSERT_EQ(palette->GetCaps(&got), DD_OK);
    EXPECT_EQ(got, caps);
    auto texture = Create(Describe(1, 1, DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY, Palettized8()));
    ASSERT_EQ(texture->SetPalette(palette.Get()), DD_OK);
    // Stores palette index 5, not a colour; the blit below looks it up through the palette set
    // just before.
    WritePixel(texture.Get(), 0, 0, 5);
    auto argb = CreatePlain(1, 1, Rgb(32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000));
    ASSERT_EQ(argb->Blt(nullptr, texture.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // With DDPCAPS_ALPHA entry 5 becomes 0x80FF0000. Without it the flags byte is ignored and the
    // pixel comes out opaque, 0xFFFF0000.
    EXPECT_EQ(ReadPixel(argb.Get(), 0, 0), (caps & DDPCAPS_ALPHA) ? 0x80FF0000u : 0xFFFF0000u);
  }
}

TEST_F(SurfaceTest, PaletteEntriesAreReadAndWrittenInRange) {
  PALETTEENTRY entries[256] = {};
  auto palette = CreatePalette(DDPCAPS_8BIT | DDPCAPS_INITIALIZE | DDPCAPS_ALLOW256, entries);
  const PALETTEENTRY two[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  // Entries 254 and 255, the last two: 254 + 2 = 256 just fits, whereas 255 + 2 = 257 below
  // doesn't and is refused.
  ASSERT_EQ(palette->SetEntries(0, 254, 2, two), DD_OK);
  PALETTEENTRY back[2];
  ASSERT_EQ(palette->GetEntries(0, 254, 2, back), DD_OK);
  EXPECT_EQ(back[1], two[1]);
  EXPECT_EQ(palette->SetEntries(0, 255, 2, two), DDERR_INVALIDPARAMS);
  // back has room for two entries, so the count must be refused before anything is copied; a
  // partial copy would overrun it.
  EXPECT_EQ(palette->GetEntries(0, 0, 257, back), DDERR_INVALIDPARAMS);
  ComPtr<IDirectDrawPalette> fourBit;
  EXPECT_EQ(dd_->CreatePalette(DDPCAPS_4BIT, entries, fourBit.ReleaseAndGetAddressOf(), nullptr), DDERR_UNSUPPORTED);
  auto direct = CreatePlain(1, 1, Rgb(16, 0xF800, 0x07E0, 0x001F));
  EXPECT_EQ(direct->SetPalette(palette.Get()), DDERR_NOTPALETTIZED);
  auto indexed = CreatePlain(1, 1, Palettized8());
  HDC dc = nullptr;
  ASSERT_EQ(indexed->GetDC(&dc), DD_OK);
  EXPECT_EQ(indexed->SetPalette(palette.Get()), DDERR_SURFACEBUSY);  // the context reads the old one
  indexed->ReleaseDC(dc);
  EXPECT_EQ(indexed->SetPalette(palette.Get()), DD_OK);
  ComPtr<IDirectDrawPalette> got;
  ASSERT_EQ(indexed->GetPalette(got.ReleaseAndGetAddressOf()), DD_OK);
  EXPECT_EQ(got.Get(), palette.Get());
}

TEST_F(SurfaceTest, DeviceContextDrawsInTheSurfaceFormat) {
  auto surface = CreatePlain(16, 12, Rgb(16, 0xF800, 0x07E0, 0x001F));
  HDC dc = nullptr;
  ASSERT_EQ(surface->GetDC(&dc), DD_OK);
  HDC second = nullptr;
  EXPECT_EQ(surface->GetDC(&second), DDERR_DCALREADYCREATED);
  DDSURFACEDESC2 desc;
  desc.dwSize = kSurfaceDescSize;
  // Lock and context exclude each other, and the fill below is turned away for the same reason.
  EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
  gdi::SetTextColor(dc, gdi::RGB(255, 0, 0));
  gdi::SetBkMode(dc, gdi::TRANSPARENT);
  ASSERT_TRUE(gdi::TextOut(dc, 0, 0, "A"));
  // A handle that isn't the surface's own releases nothing: the fill still finds the surface busy,
  // and the right handle is accepted afterwards.
  EXPECT_EQ(surface->ReleaseDC(second), DDERR_INVALIDPARAMS);
  EXPECT_EQ(Fill(surface.Get(), 0), DDERR_SURFACEBUSY);
  ASSERT_EQ(surface->ReleaseDC(dc), DD_OK);
  EXPECT_EQ(surface->ReleaseDC(dc), DDERR_NODC);
  // (3, 2) lies on a stroke of the letter, and red 255 becomes 0xF800 in 5-6-5. (0, 0) lies off it
  // and stays 0 because the transparent background mode paints nothing between the strokes.
  EXPECT_EQ(ReadPixel(surface.Get(), 3, 2), 0xF800u);
  EXPECT_EQ(ReadPixel(surface.Get(), 0, 0), 0u);

  auto z = Create(Describe(4, 4, DDSCAPS_ZBUFFER | DDSCAPS_SYSTEMMEMORY, Depth(16)));
  EXPECT_EQ(z->GetDC(&dc), DDERR_CANTCREATEDC);
}

TEST_F(SurfaceTest, BitmapsReachSurfacesThroughTheirContext) {
  gdi::Bitmap bitmap(2, 1, 8);
  bitmap.ColorTable() = {gdi::RGBQUAD{0, 0, 0, 0}, gdi::RGBQUAD{255, 255, 255, 0}};
  bitmap.SetIndex(1, 0, 1);
  // A 3-3-2 direct-colour surface, also 8 bits deep. The copy therefore has to go through the
  // colour table: index 1, white, must arrive as 0xFF, where a plain byte copy would leave 1.
  auto surface = CreatePlain(2, 1, Rgb(8, 0xE0, 0x1C, 0x03));
  HDC memory = gdi::CreateCompatibleDC(nullptr);
  gdi::SelectObject(memory, &bitmap);
  HDC dc = nullptr;
  ASSERT_EQ(surface->GetDC(&dc), DD_OK);
  EXPECT_TRUE(gdi::BitBlt(dc, 0, 0, 2, 1, memory, 0, 0, gdi::SRCCOPY));
  surface->ReleaseDC(dc);
  gdi::DeleteDC(memory);
  EXPECT_EQ(ReadPixel(surface.Get(), 0, 0), 0u);
  EXPECT_EQ(ReadPixel(surface.Get(), 1, 0), 0xFFu);
}

TEST_F(SurfaceTest, VideoMemoryDropsWithTexturesAndComesBack) {
  DDSCAPS2 textureCaps;
  textureCaps.dwCaps = DDSCAPS_TEXTURE;
  DWORD total = 0, freeBefore = 0, freeAfter = 0;
  ASSERT_EQ(dd_->GetAvailableVidMem(&textureCaps, &total, &freeBefore), DD_OK);
  EXPECT_EQ(total, 32u << 20);
  EXPECT_EQ(freeBefore, total);
  {
    DDSURFACEDESC2 managed = Describe(64, 64, DDSCAPS_TEXTURE, Rgb(16, 0xF800, 0x07E0, 0x001F));
    managed.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
    auto texture = Create(managed);
    auto video = Create(Describe(32, 32, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY, Rgb(32, 0xFF0000, 0x00FF00, 0x0000FF)));
    auto system = CreatePlain(64, 64, Rgb(32, 0xFF0000, 0x00FF00, 0x0000FF));
    ASSERT_EQ(dd_->GetAvailableVidMem(&textureCaps, nullptr, &freeAfter), DD_OK);
    // The managed texture takes 64 x 64 x 2 = 8192 bytes and the video surface 32 x 32 x 4 = 4096,
    // together 12288. The system surface isn't counted. The query names texture caps, yet the
    // off-screen surface lowers the figure too.
    EXPECT_EQ(freeBefore - freeAfter, 64u * 64 * 2 + 32u * 32 * 4);
  }
  ASSERT_EQ(dd_->GetAvailableVidMem(&textureCaps, nullptr, &freeAfter), DD_OK);
  EXPECT_EQ(freeAfter, freeBefore);
  EXPECT_EQ(dd_->GetAvailableVidMem(nullptr, &total, &freeAfter), DDERR_INVALIDPARAMS);
}

TEST_F(SurfaceTest, SizesAreChecked) {
  for (auto [w, h] : {std::pair{0u, 4u}, {4u, 0u}, {100000u, 4u}}) {
    DDSURFACEDESC2 desc = Describe(w, h, DDSCAPS_OFFSCREENPLAIN);
    ComPtr<IDirectDrawSurface7> surface;
    EXPECT_EQ(dd_->CreateSurface(&desc, surface.ReleaseAndGetAddressOf(), nullptr), DDERR_INVALIDPARAMS);
  }
  // Sides of 16384 are not turned down as bad parameters, but 16384 x 16384 x 4 is 2^30 bytes, so
  // the refusal is about memory and carries another code than the sizes above.
  DDSURFACEDESC2 huge = Describe(16384, 16384, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY, Rgb(32, 0xFF0000, 0xFF00, 0xFF));
  ComPtr<IDirectDrawSurface7> surface;
  EXPECT_EQ(dd_->CreateSurface(&huge, surface.ReleaseAndGetAddressOf(), nullptr), DDERR_OUTOFMEMORY);
  DDSURFACEDESC2 wrongSize = Describe(4, 4, DDSCAPS_OFFSCREENPLAIN);
  wrongSize.dwSize = 136;
  EXPECT_EQ(dd_->CreateSurface(&wrongSize, surface.ReleaseAndGetAddressOf(), nullptr), DDERR_INVALIDPARAMS);
}

// Readers that keep converted copies of a surface (the 3D device's textures) rely on the content
// version: everything that can change what a reader sees moves it, reading leaves it alone.
TEST_F(SurfaceTest, ContentVersionMovesWithEveryChangeAndOnlyThen) {
  const DDPIXELFORMAT format = Rgb(16, 0xF800, 0x07E0, 0x001F);
  auto surface = CreatePlain(4, 4, format);
  auto source = CreatePlain(4, 4, format);
  // ContentVersion isn't part of the DirectDraw interface, so the test goes from the interface
  // pointer to the class behind it. ours is a plain pointer that surface keeps valid.
  const Surface* ours = Surface::From(surface.Get());
  ASSERT_NE(ours, nullptr);
  struct Step {
    const char* name;
    std::function<void()> run;
    bool changes;
  };
  DDCOLORKEY key{1, 1};
  // The steps run in this order on the same two surfaces, so each must leave them unlocked and
  // without a context. A lock and a context count as changes even if nothing is written, because
  // they hand out access to the pixels that the surface can't follow. A failed Unlock and serving
  // as a source leave the version alone.
  const Step steps[] = {
      {"read through Lock", [&] { ReadPixel(surface.Get(), 0, 0); }, true},
      {"colour fill", [&] { EXPECT_EQ(Fill(surface.Get(), 0x1234), DD_OK); }, true},
      {"blit", [&] { EXPECT_EQ(surface->Blt(nullptr, source.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK); }, true},
      {"fast blit", [&] { EXPECT_EQ(surface->BltFast(0, 0, source.Get(), nullptr, 0), DD_OK); }, true},
      {"colour key", [&] { EXPECT_EQ(surface->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK); }, true},
      {"device context", [&] {
         HDC dc = nullptr;
         ASSERT_EQ(surface->GetDC(&dc), DD_OK);
         EXPECT_EQ(surface->ReleaseDC(dc), DD_OK);
       }, true},
      {"description", [&] {
         DDSURFACEDESC2 desc;
         desc.dwSize = kSurfaceDescSize;
         EXPECT_EQ(surface->GetSurfaceDesc(&desc), DD_OK);
       }, false},
      {"unlock without a lock", [&] { EXPECT_EQ(surface->Unlock(nullptr), DDERR_NOTLOCKED); }, false},
      {"being the source of a blit", [&] { EXPECT_EQ(source->Blt(nullptr, surface.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK); }, false},
  };
  for (const Step& step : steps) {
    const std::uint64_t before = ours->ContentVersion();
    step.run();
    // Asks just whether the version moved, not by how much: one step may move it several times.
    EXPECT_EQ(ours->ContentVersion() != before, step.changes) << step.name;
  }
}

}  // namespace
}  // namespace ddraw
