// The screen: the windowed primary drawing into the window behind its clipper, full-screen
// flip chains presented to the cooperative window, and surfaces lost to a mode change.
#include <gtest/gtest.h>

#include "tests/platform/ddraw/ddraw_fixture.h"

namespace ddraw {
namespace {

using namespace testing_support;

class ScreenTest : public DirectDrawTest {
 protected:
  // Zero back buffers leaves the count flag out entirely, giving a plain primary; a count of zero
  // with the flag set is refused. With back buffers the count, DDSCAPS_FLIP and DDSCAPS_COMPLEX go
  // together, and creation needs exclusive mode.
  ComPtr<IDirectDrawSurface7> Primary(DWORD backBuffers = 0) {
    DDSURFACEDESC2 desc;
    desc.dwSize = kSurfaceDescSize;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_3DDEVICE;
    if (backBuffers) {
      desc.dwFlags |= DDSD_BACKBUFFERCOUNT;
      desc.dwBackBufferCount = backBuffers;
      desc.ddsCaps.dwCaps |= DDSCAPS_COMPLEX | DDSCAPS_FLIP;
    }
    return Create(desc);
  }
  // The format has no alpha mask, so xrgb lands in the pixels as given and can be compared with
  // what the window shows.
  ComPtr<IDirectDrawSurface7> Solid(int width, int height, DWORD xrgb) {
    auto surface = CreatePlain(width, height, Rgb(32, 0xFF0000, 0x00FF00, 0x0000FF));
    Fill(surface.Get(), xrgb);
    return surface;
  }
};

TEST_F(ScreenTest, WindowedPrimaryIsTheDesktop) {
  auto primary = Primary();
  DDSURFACEDESC2 desc;
  desc.dwSize = kSurfaceDescSize;
  ASSERT_EQ(primary->GetSurfaceDesc(&desc), DD_OK);
  EXPECT_EQ(desc.dwWidth, 1024u);
  EXPECT_EQ(desc.dwHeight, 768u);
  EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 32u);
  DDCOLORKEY key{0, 0};
  EXPECT_EQ(primary->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
}

TEST_F(ScreenTest, BlitToThePrimaryLandsInTheClippersWindow) {
  // An 8x6 client area whose top left corner lies at (100, 50) on the screen. Blits to the primary
  // use screen coordinates, while At and lastDirty count from that corner.
  FakeWindow window({100, 50, 108, 56});
  ComPtr<IDirectDrawClipper> clipper;
  ASSERT_EQ(dd_->CreateClipper(0, clipper.ReleaseAndGetAddressOf(), nullptr), DD_OK);
  ASSERT_EQ(clipper->SetHWnd(0, &window), DD_OK);
  auto primary = Primary();
  ASSERT_EQ(primary->SetClipper(clipper.Get()), DD_OK);

  auto source = Solid(4, 4, 0x00ABCDEF);
  // Of 98..102 by 48..52 the part 100..102 by 50..52 is over the window. Less the corner that is
  // 0..2 both ways, right and bottom excluded: (1, 1) is painted, (2, 0) and (0, 2) are not.
  RECT to{98, 48, 102, 52};  // hangs over the client area's top left corner
  ASSERT_EQ(primary->Blt(&to, source.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(window.At(0, 0), 0x00ABCDEFu);
  EXPECT_EQ(window.At(1, 1), 0x00ABCDEFu);
  EXPECT_EQ(window.At(2, 0), 0u);
  EXPECT_EQ(window.At(0, 2), 0u);
  EXPECT_EQ(window.locks, 1);
  EXPECT_EQ(window.presents, 1);
  EXPECT_EQ(window.lastDirty, (win::RECT{0, 0, 2, 2}));

  RECT away{500, 500, 504, 504};
  ASSERT_EQ(primary->Blt(&away, source.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(window.presents, 1);  // nothing over the window, nothing shown

  // Stretched onto the whole client area.
  RECT client{100, 50, 108, 56};
  auto small = Solid(2, 2, 0x00112233);
  ASSERT_EQ(primary->Blt(&client, small.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(window.At(7, 5), 0x00112233u);
  EXPECT_EQ(window.locks, window.presents);
}

TEST_F(ScreenTest, WithoutClipperTheCooperativeWindowIsUsed) {
  FakeWindow window({0, 0, 4, 4});
  // No clipper is set in this test, so the window given here is what the primary finds to draw
  // into.
  ASSERT_EQ(dd_->SetCooperativeLevel(&window, DDSCL_NORMAL), DD_OK);
  auto primary = Primary();
  DDBLTFX fx;
  fx.dwSize = kBltFxSize;
  fx.dwFillColor = 0x00FF00;
  // Right and bottom are exclusive: pixels 1 and 2 are filled in both directions and (0, 0) stays
  // as it was.
  RECT part{1, 1, 3, 3};
  ASSERT_EQ(primary->Blt(&part, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
  EXPECT_EQ(window.At(1, 1), 0x0000FF00u);
  EXPECT_EQ(window.At(0, 0), 0u);
  DDSURFACEDESC2 desc;
  desc.dwSize = kSurfaceDescSize;
  EXPECT_EQ(primary->Lock(nullptr, &desc, 0, nullptr), DDERR_UNSUPPORTED);
}

TEST_F(ScreenTest, PrimaryNeedsACooperativeLevelAndFlippingNeedsExclusiveMode) {
  // A second object without any cooperative level. dd_ already has one from the fixture, which is
  // why the flip chain further down fails for want of exclusive mode instead.
  ComPtr<IDirectDraw7> fresh;
  ASSERT_EQ(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(fresh.ReleaseAndGetAddressOf()), IID_IDirectDraw7, nullptr), DD_OK);
  DDSURFACEDESC2 desc;
  desc.dwSize = kSurfaceDescSize;
  desc.dwFlags = DDSD_CAPS;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  ComPtr<IDirectDrawSurface7> surface;
  EXPECT_EQ(fresh->CreateSurface(&desc, surface.ReleaseAndGetAddressOf(), nullptr), DDERR_NOCOOPERATIVELEVELSET);
  desc.dwFlags |= DDSD_BACKBUFFERCOUNT;
  desc.dwBackBufferCount = 1;
  desc.ddsCaps.dwCaps |= DDSCAPS_FLIP | DDSCAPS_COMPLEX;
  EXPECT_EQ(dd_->CreateSurface(&desc, surface.ReleaseAndGetAddressOf(), nullptr), DDERR_NOEXCLUSIVEMODE);
  EXPECT_EQ(dd_->SetCooperativeLevel(nullptr, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DDERR_INVALIDPARAMS);
  EXPECT_EQ(dd_->SetCooperativeLevel(nullptr, DDSCL_EXCLUSIVE), DDERR_INVALIDPARAMS);
}

// Puts dd_ into exclusive full-screen mode at 640x480 with 16 bits over a 320x240 window, so that
// a shown frame has to be halved in both directions. The exclusive level is set before the mode
// change, and the base set-up runs before both.
class FullScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ASSERT_EQ(dd_->SetCooperativeLevel(&window_, DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_NOWINDOWCHANGES | DDSCL_EXCLUSIVE), DD_OK);
    ASSERT_EQ(dd_->SetDisplayMode(640, 480, 16, 0, 0), DD_OK);
  }
  ComPtr<IDirectDrawSurface7> BackBuffer(IDirectDrawSurface7* primary) {
    DDSCAPS2 caps;
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    ComPtr<IDirectDrawSurface7> back;
    // EXPECT and not ASSERT, since a gtest ASSERT returns without a value and can't be used in a
    // function that returns one. After a failure the caller may hold a null pointer and has to
    // check.
    EXPECT_EQ(primary->GetAttachedSurface(&caps, back.ReleaseAndGetAddressOf()), DD_OK);
    return back;
  }
  FakeWindow window_{win::RECT{0, 0, 320, 240}};
};

TEST_F(FullScreenTest, FlipRotatesTheChainAndShowsTheFront) {
  auto primary = Primary(2);
  auto back1 = BackBuffer(primary.Get());
  ASSERT_TRUE(back1);
  DDSCAPS2 next;
  // Asked of a back buffer, DDSCAPS_FLIP finds the next surface of the chain, here the second back
  // buffer.
  next.dwCaps = DDSCAPS_FLIP;
  ComPtr<IDirectDrawSurface7> back2;
  ASSERT_EQ(back1->GetAttachedSurface(&next, back2.ReleaseAndGetAddressOf()), DD_OK);
  DDSURFACEDESC2 desc;
  desc.dwSize = kSurfaceDescSize;
  ASSERT_EQ(back1->GetSurfaceDesc(&desc), DD_OK);
  EXPECT_EQ(desc.dwWidth, 640u);
  EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 16u);
  EXPECT_TRUE(desc.ddsCaps.dwCaps & DDSCAPS_3DDEVICE);

  ASSERT_EQ(Fill(primary.Get(), 0x0001), DD_OK);
  ASSERT_EQ(Fill(back1.Get(), 0xF800), DD_OK);
  ASSERT_EQ(Fill(back2.Get(), 0x0003), DD_OK);
  // Taken after the fills so that presents they may have caused are not counted as the flip's.
  const int presentsBefore = window_.presents;
  ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  // The pointers keep their places and the contents move up: the front takes 0xF800 from back1,
  // back1 takes 3 from back2, and back2 gets the old front's 1.
  EXPECT_EQ(ReadPixel(primary.Get(), 5, 5), 0xF800u);
  EXPECT_EQ(ReadPixel(back1.Get(), 5, 5), 0x0003u);
  EXPECT_EQ(ReadPixel(back2.Get(), 5, 5), 0x0001u);
  // The 640x480 front is shown scaled into the 320x240 client area.
  EXPECT_EQ(window_.presents, presentsBefore + 1);
  // 0xF800 is full red in 5-6-5; the five bits, 31, widen to 255, giving 0x00FF0000 in the window.
  EXPECT_EQ(window_.At(0, 0), 0x00FF0000u);
  EXPECT_EQ(window_.At(319, 239), 0x00FF0000u);
  EXPECT_EQ(window_.lastDirty, (win::RECT{0, 0, 320, 240}));
  EXPECT_EQ(back1->Flip(nullptr, DDFLIP_WAIT), DDERR_NOTFLIPPABLE);
}

TEST_F(FullScreenTest, BackBufferCountsAreLimited) {
  // Zero and four lie just outside the range; three, created below, is the most accepted.
  for (DWORD count : {0u, 4u}) {
    DDSURFACEDESC2 desc;
    desc.dwSize = kSurfaceDescSize;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.dwBackBufferCount = count;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    ComPtr<IDirectDrawSurface7> surface;
    EXPECT_EQ(dd_->CreateSurface(&desc, surface.ReleaseAndGetAddressOf(), nullptr), DDERR_INVALIDPARAMS) << count;
  }
  auto primary = Primary(3);
  DDSURFACEDESC2 desc;
  desc.dwSize = kSurfaceDescSize;
  ASSERT_EQ(primary->GetSurfaceDesc(&desc), DD_OK);
  EXPECT_EQ(desc.dwBackBufferCount, 3u);
}

TEST_F(FullScreenTest, ModeChangeLosesVideoSurfacesUntilRestored) {
  auto primary = Primary(1);
  auto video = Create(Describe(8, 8, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY));
  auto system = Create(Describe(8, 8, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY));
  ASSERT_EQ(dd_->SetDisplayMode(800, 600, 32, 0, 0), DD_OK);
  DDSURFACEDESC2 desc;
  desc.dwSize = kSurfaceDescSize;
  EXPECT_EQ(video->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(video->Lock(nullptr, &desc, 0, nullptr), DDERR_SURFACELOST);
  EXPECT_EQ(Fill(video.Get(), 1), DDERR_SURFACELOST);
  // The destination is intact, yet a lost source is enough to fail the blit.
  EXPECT_EQ(system->Blt(nullptr, video.Get(), nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);
  EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACELOST);
  EXPECT_EQ(system->IsLost(), DD_OK);
  EXPECT_EQ(Fill(system.Get(), 1), DD_OK);
  ASSERT_EQ(video->Restore(), DD_OK);
  EXPECT_EQ(video->IsLost(), DD_OK);
  EXPECT_EQ(Fill(video.Get(), 1), DD_OK);
  EXPECT_EQ(dd_->SetDisplayMode(123, 45, 16, 0, 0), DDERR_INVALIDMODE);
}

TEST_F(FullScreenTest, ReleasingDirectDrawRestoresTheDesktopMode) {
  EXPECT_EQ(machine_->CurrentMode(), (DisplayMode{640, 480, 16}));
  ASSERT_EQ(dd_->RestoreDisplayMode(), DD_OK);
  EXPECT_EQ(machine_->CurrentMode(), (DisplayMode{1024, 768, 32}));
  // A second mode is set so that releasing dd_ has something to undo; RestoreDisplayMode already
  // brought the desktop back.
  ASSERT_EQ(dd_->SetDisplayMode(800, 600, 8, 0, 0), DD_OK);
  dd_.Reset();
  EXPECT_EQ(machine_->CurrentMode(), (DisplayMode{1024, 768, 32}));
}

}  // namespace
}  // namespace ddraw
