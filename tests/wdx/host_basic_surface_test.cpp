// The basic surface over our DirectDraw surfaces: clipping of DrawPart on every side, colour keys in
// every format of the table, raw fills, pixel locks and a second Start.
#include <gtest/gtest.h>

#include "host_fixture.h"

namespace {

using wdx::TWDirectDrawBasicSurface;

class BasicSurface : public wdx_test::HostFixture {
 protected:
  BasicSurface() {
    MakeHost();
    host_->StartAll();
  }
  // A system-memory surface of the given format (bits 0: the display's).
  win::ComPtr<ddraw::IDirectDrawSurface7> Make(int w, int h, int bits, std::uint32_t r, std::uint32_t g,
                                               std::uint32_t b, std::uint32_t flags = ddraw::DDPF_RGB) {
    ddraw::DDSURFACEDESC2 desc{};
    desc.dwSize = ddraw::kSurfaceDescSize;
    desc.dwFlags = ddraw::DDSD_CAPS | ddraw::DDSD_WIDTH | ddraw::DDSD_HEIGHT;
    desc.dwWidth = static_cast<win::DWORD>(w);
    desc.dwHeight = static_cast<win::DWORD>(h);
    desc.ddsCaps.dwCaps = ddraw::DDSCAPS_OFFSCREENPLAIN | ddraw::DDSCAPS_SYSTEMMEMORY;
    if (bits) {
      desc.dwFlags |= ddraw::DDSD_PIXELFORMAT;
      desc.ddpfPixelFormat.dwSize = ddraw::kPixelFormatSize;
      desc.ddpfPixelFormat.dwFlags = flags;
      desc.ddpfPixelFormat.dwRGBBitCount = static_cast<win::DWORD>(bits);
      desc.ddpfPixelFormat.dwRBitMask = r;
      desc.ddpfPixelFormat.dwGBitMask = g;
      desc.ddpfPixelFormat.dwBBitMask = b;
    }
    win::ComPtr<ddraw::IDirectDrawSurface7> s;
    EXPECT_EQ(host_->DDraw->CreateSurface(&desc, s.ReleaseAndGetAddressOf(), nullptr), ddraw::DD_OK);
    return s;
  }
  std::uint32_t Read32(TWDirectDrawBasicSurface& s, int x, int y) {
    std::uint8_t* p = nullptr;
    EXPECT_TRUE(s.LockPixel(x, y, p));
    std::uint32_t v = 0;
    std::memcpy(&v, p, 4);
    s.Surface()->Unlock(nullptr);
    return v;
  }
};

TEST_F(BasicSurface, ColourKeysTakeTheSurfacesOwnFormat) {
  struct Case {
    int bits;
    std::uint32_t r, g, b, flags;
    wdx::TColor color;
    std::uint32_t key;
  } cases[] = {
      {16, 0xF800, 0x07E0, 0x001F, ddraw::DDPF_RGB, 0x00FF00FF, 0xF81F},
      {16, 0x7C00, 0x03E0, 0x001F, ddraw::DDPF_RGB, 0x00FF00FF, 0x7C1F},
      {32, 0xFF0000, 0x00FF00, 0x0000FF, ddraw::DDPF_RGB, 0x00FF00FF, 0x00FF00FF},
      {8, 0xE0, 0x1C, 0x03, ddraw::DDPF_RGB, 0x00FF00FF, 0xE3},
      {8, 0, 0, 0, ddraw::DDPF_RGB | ddraw::DDPF_PALETTEINDEXED8, 0x000000FF, 0xFF},
      {24, 0x0000FF, 0x00FF00, 0xFF0000, ddraw::DDPF_RGB, 0x00123456, 0x123456},
  };
  for (const Case& c : cases) {
    auto surface = Make(8, 8, c.bits, c.r, c.g, c.b, c.flags);
    TWDirectDrawBasicSurface wrapper;
    wrapper.Start(host_, surface.Get());
    wrapper.SetColorKey(c.color);
    ddraw::DDCOLORKEY key{};
    surface->GetColorKey(ddraw::DDCKEY_SRCBLT, &key);
    EXPECT_EQ(key.dwColorSpaceLowValue, c.key) << c.bits << " bits";
    EXPECT_EQ(wrapper.ColorKey(), c.color);
  }
}

TEST_F(BasicSurface, FillsAreRawAndLocksStayInside) {
  auto surface = Make(4, 3, 16, 0x7C00, 0x03E0, 0x001F);
  TWDirectDrawBasicSurface wrapper;
  wrapper.Start(host_, surface.Get());
  wrapper.Fill(0xF81F);
  std::uint8_t* p = nullptr;
  ASSERT_TRUE(wrapper.LockPixel(3, 2, p));
  EXPECT_EQ(p[0] | (p[1] << 8), 0xF81F);
  surface->Unlock(nullptr);
  EXPECT_FALSE(wrapper.LockPixel(4, 0, p));
  EXPECT_FALSE(wrapper.LockPixel(0, -1, p));
  wrapper.PixelValue = 0x1234;
  wrapper.SetPixel(1, 1);
  ASSERT_TRUE(wrapper.LockPixel(1, 1, p));
  EXPECT_EQ(p[0] | (p[1] << 8), 0x1234);
  surface->Unlock(nullptr);
  // A second Start keeps the first surface.
  auto other = Make(9, 9, 16, 0x7C00, 0x03E0, 0x001F);
  wrapper.Start(host_, other.Get());
  EXPECT_EQ(wrapper.Surface(), surface.Get());
  EXPECT_EQ(wrapper.Width, 4);
}

TEST_F(BasicSurface, DrawPartClipsOnEverySide) {
  auto targetSurface = Make(10, 10, 32, 0xFF0000, 0x00FF00, 0x0000FF);
  auto sourceSurface = Make(6, 4, 32, 0xFF0000, 0x00FF00, 0x0000FF);
  TWDirectDrawBasicSurface target, source;
  target.Start(host_, targetSurface.Get());
  source.Start(host_, sourceSurface.Get());
  source.SetColorKey(0x000001);  // nothing of the source is keyed out
  // Source pixel (x, y) holds 0x100 * y + x + 1 (never zero).
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      source.PixelValue = static_cast<std::uint32_t>(0x100 * y + x + 1);
      source.SetPixel(x, y);
    }
  struct Case {
    int x, y, l, t, r, b;
    int probeX, probeY;  // a target pixel and the source pixel expected there (-1: untouched)
    int srcX, srcY;
  } cases[] = {
      {-2, 0, 0, 0, 6, 4, 0, 0, 2, 0},    // off the left: the source starts 2 in
      {0, -3, 0, 0, 6, 4, 0, 0, 0, 3},    // off the top
      {3, 3, -2, 0, 6, 4, 5, 3, 0, 0},    // a negative left moves the destination right
      {0, 0, 0, 0, 20, 4, 5, 0, 5, 0},    // wider than the source: cut to it
      {6, 0, 0, 0, 6, 4, 9, 0, 3, 0},     // crossing the right edge
      {4, 6, 0, 0, 6, 4, 9, 9, 5, 3},     // right edge exactly on the target's (not shortened)
      {10, 0, 0, 0, 6, 4, 9, 0, -1, -1},  // entirely to the right: nothing
      {0, 10, 0, 0, 6, 4, 0, 9, -1, -1},  // entirely below: nothing
  };
  for (const Case& c : cases) {
    target.Fill(0);
    target.DrawPart(c.x, c.y, &source, c.l, c.t, c.r, c.b);
    const std::uint32_t expected = c.srcX < 0 ? 0u : static_cast<std::uint32_t>(0x100 * c.srcY + c.srcX + 1);
    EXPECT_EQ(Read32(target, c.probeX, c.probeY) & 0xFFFFFF, expected) << c.x << "," << c.y << " " << c.l;
  }
}

}  // namespace
