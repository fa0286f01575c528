// Shared helpers of the DirectDraw tests: pixel formats by name, a DirectDraw object on a fresh
// machine, surface creation and raw pixel access, and a window that records what it is shown.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/display_system.h"

namespace ddraw::testing_support {

using win::ComPtr;

// Builds DirectDraw descriptors and surfaces for the tests and lets them reach single pixels. A
// format goes into Describe, the descriptor into Create, and the surface into ReadPixel,
// WritePixel or Fill, which fail while a test holds a lock on it. DirectDrawTest sets up the
// machine in its constructor and DirectDraw in SetUp, in that order. FakeWindow keeps its pixels
// in memory and counts or logs calls, so tests can check what reached the window.
inline DDPIXELFORMAT Rgb(DWORD bits, DWORD r, DWORD g, DWORD b, DWORD a = 0) {
  DDPIXELFORMAT f;
  f.dwSize = kPixelFormatSize;
  f.dwFlags = DDPF_RGB | (a ? DDPF_ALPHAPIXELS : 0);
  f.dwRGBBitCount = bits;
  f.dwRBitMask = r;
  f.dwGBitMask = g;
  f.dwBBitMask = b;
  f.dwRGBAlphaBitMask = a;
  return f;
}

inline DDPIXELFORMAT Palettized8() {
  DDPIXELFORMAT f;
  f.dwSize = kPixelFormatSize;
  f.dwFlags = DDPF_RGB | DDPF_PALETTEINDEXED8;
  f.dwRGBBitCount = 8;
  return f;
}

inline DDPIXELFORMAT Depth(DWORD bits, DWORD stencil = 0) {
  DDPIXELFORMAT f;
  f.dwSize = kPixelFormatSize;
  f.dwFlags = DDPF_ZBUFFER | (stencil ? DDPF_STENCILBUFFER : 0);
  f.dwZBufferBitDepth = bits;
  f.dwStencilBitDepth = stencil;
  return f;
}

struct NamedFormat {
  const char* name;
  DDPIXELFORMAT format;
};

inline std::vector<NamedFormat> AllColorFormats() {
  // ConversionCases pairs this list by position with a table of raw values, so a new or moved
  // entry needs the same change there. The names end up in gtest test names and must be unique and
  // alphanumeric.
  return {
      {"P8", Palettized8()},
      {"RGB332", Rgb(8, 0xE0, 0x1C, 0x03)},
      {"RGB565", Rgb(16, 0xF800, 0x07E0, 0x001F)},
      {"BGR565", Rgb(16, 0x001F, 0x07E0, 0xF800)},
      {"RGB555", Rgb(16, 0x7C00, 0x03E0, 0x001F)},
      {"ARGB1555", Rgb(16, 0x7C00, 0x03E0, 0x001F, 0x8000)},
      {"ARGB4444", Rgb(16, 0x0F00, 0x00F0, 0x000F, 0xF000)},
      {"RGB888", Rgb(24, 0xFF0000, 0x00FF00, 0x0000FF)},
      {"BGR888", Rgb(24, 0x0000FF, 0x00FF00, 0xFF0000)},
      {"RGB32", Rgb(32, 0xFF0000, 0x00FF00, 0x0000FF)},
      {"BGR32", Rgb(32, 0x0000FF, 0x00FF00, 0xFF0000)},
      {"ARGB8888", Rgb(32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000)},
  };
}

inline DDSURFACEDESC2 Describe(DWORD width, DWORD height, DWORD caps) {
  DDSURFACEDESC2 desc;
  desc.dwSize = kSurfaceDescSize;
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.dwWidth = width;
  desc.dwHeight = height;
  desc.ddsCaps.dwCaps = caps;
  return desc;
}

inline DDSURFACEDESC2 Describe(DWORD width, DWORD height, DWORD caps, const DDPIXELFORMAT& format) {
  DDSURFACEDESC2 desc = Describe(width, height, caps);
  // Without this flag the pixel format member does not count and a plain surface takes the
  // display's format.
  desc.dwFlags |= DDSD_PIXELFORMAT;
  desc.ddpfPixelFormat = format;
  return desc;
}

// Raw pixel access through Lock, as callers of the family do it.
inline DWORD ReadPixel(IDirectDrawSurface7* surface, int x, int y) {
  DDSURFACEDESC2 desc;
  desc.dwSize = kSurfaceDescSize;
  EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  const DWORD bytes = (desc.ddpfPixelFormat.dwRGBBitCount + 7) / 8;
  // One- and three-byte pixels fill just the low bytes, so the rest must start at zero.
  DWORD value = 0;
  // Rows are lPitch bytes apart, which can exceed width times pixel size. x and y are not checked
  // against the surface.
  std::memcpy(&value, static_cast<std::uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes, bytes);
  surface->Unlock(nullptr);
  return value;
}

inline void WritePixel(IDirectDrawSurface7* surface, int x, int y, DWORD value) {
  DDSURFACEDESC2 desc;
  desc.dwSize = kSurfaceDescSize;
  // ASSERT stops before desc.lpSurface is used; ReadPixel returns a value and so cannot use it.
  ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  const DWORD bytes = (desc.ddpfPixelFormat.dwRGBBitCount + 7) / 8;
  std::memcpy(static_cast<std::uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes, &value, bytes);
  surface->Unlock(nullptr);
}

inline HRESULT Fill(IDirectDrawSurface7* surface, DWORD raw, RECT* rect = nullptr) {
  DDBLTFX fx;
  fx.dwSize = kBltFxSize;
  fx.dwFillColor = raw;
  // raw is a pixel value in the surface's own format, not a colour to convert. A null rect fills
  // the whole surface, and the result goes back to the caller so that refusals can be tested.
  return surface->Blt(rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

// A DirectDraw object on a fresh default machine, windowed.
class DirectDrawTest : public ::testing::Test {
 protected:
  explicit DirectDrawTest(MachineSettings settings = MachineSettings::Default()) : machine_(std::move(settings)) {}

  void SetUp() override {
    ASSERT_EQ(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(dd_.ReleaseAndGetAddressOf()), IID_IDirectDraw7, nullptr), DD_OK);
    ASSERT_EQ(dd_->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
  }

  // Takes a copy because CreateSurface wants a mutable descriptor. A failure is recorded but does
  // not stop the test.
  ComPtr<IDirectDrawSurface7> Create(DDSURFACEDESC2 desc) {
    ComPtr<IDirectDrawSurface7> surface;
    EXPECT_EQ(dd_->CreateSurface(&desc, surface.ReleaseAndGetAddressOf(), nullptr), DD_OK);
    return surface;
  }
  ComPtr<IDirectDrawSurface7> CreatePlain(DWORD width, DWORD height, const DDPIXELFORMAT& format) {
    return Create(Describe(width, height, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY, format));
  }
  ComPtr<IDirectDrawPalette> CreatePalette(DWORD caps, const PALETTEENTRY* entries) {
    ComPtr<IDirectDrawPalette> palette;
    EXPECT_EQ(dd_->CreatePalette(caps, const_cast<PALETTEENTRY*>(entries), palette.ReleaseAndGetAddressOf(), nullptr), DD_OK);
    return palette;
  }

  // Declared before dd_ so that it outlives it: members are destroyed in reverse order.
  ScopedDisplaySystem machine_;
  ComPtr<IDirectDraw7> dd_;
};

// A window at a fixed place on the screen whose client pixels the tests inspect.
class FakeWindow : public win::Window {
 public:
  FakeWindow(win::RECT onScreen) : rect_(onScreen), pixels_(static_cast<std::size_t>(onScreen.Width()) * onScreen.Height(), 0) {}

  win::RECT ClientRectOnScreen() const override { return rect_; }
  win::ClientPixels LockClientPixels() override {
    ++locks;
    // The stride is in bytes, 4 per pixel. The vector is never resized, so the pointer stays valid
    // for the window's lifetime.
    return {reinterpret_cast<std::uint8_t*>(pixels_.data()), rect_.Width() * 4, rect_.Width(), rect_.Height()};
  }
  void PresentClientPixels(const win::RECT& dirty) override {
    ++presents;
    lastDirty = dirty;
  }
  void Invalidate(bool) override {}
  bool EnterFullScreen(int width, int height, int bitsPerPixel) override {
    // Logged before the answer, so a refused attempt shows up as well.
    fullScreenCalls.push_back("enter " + std::to_string(width) + "x" + std::to_string(height) + "x" +
                              std::to_string(bitsPerPixel));
    return !refuseFullScreen;
  }
  void LeaveFullScreen() override { fullScreenCalls.push_back("leave"); }

  // Client coordinates: (0, 0) is the window's top left wherever rect_ lies on the screen.
  std::uint32_t At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * rect_.Width() + x]; }

  int locks = 0;
  int presents = 0;
  win::RECT lastDirty;
  std::vector<std::string> fullScreenCalls;  // "enter WxHxB" and "leave", in order
  bool refuseFullScreen = false;

 private:
  win::RECT rect_;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace ddraw::testing_support
