// DirectDraw stand-in: the per-frame blits of the frame loop (keyed glyph and frame blits, fills,
// the windowed present into a window) and the conversions and stretches of texture loading.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/display_system.h"
#include "platform/gdi/dc.h"

namespace {

using namespace ddraw;
using win::ComPtr;

constexpr DWORD kFrameWidth = 596;
constexpr DWORD kFrameHeight = 692;

// A nonzero alpha mask is what switches on DDPF_ALPHAPIXELS, so leaving out the last argument
// gives a plain RGB format. Rgb(16, 0x7C00, 0x03E0, 0x001F, 0x8000) describes 16-bit pixels with
// five bits per colour and one bit of alpha.
DDPIXELFORMAT Rgb(DWORD bits, DWORD r, DWORD g, DWORD b, DWORD a = 0) {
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

// A window that is just a 32-bit pixel array. Presenting and invalidating do nothing, so a timed
// present measures the blit into memory and no window system. The client area starts at (100,
// 100), which makes screen and client coordinates differ as they would on a desktop.
class MemoryWindow : public win::Window {
 public:
  MemoryWindow() : pixels_(kFrameWidth * kFrameHeight) {}
  win::RECT ClientRectOnScreen() const override { return {100, 100, 100 + kFrameWidth, 100 + kFrameHeight}; }
  win::ClientPixels LockClientPixels() override {
    // The second value is the row stride in bytes, 596 * 4 = 2384, while the last two are in
    // pixels.
    return {reinterpret_cast<std::uint8_t*>(pixels_.data()), static_cast<int>(kFrameWidth * 4), kFrameWidth, kFrameHeight};
  }
  void PresentClientPixels(const win::RECT&) override {}
  void Invalidate(bool) override {}

 private:
  std::vector<std::uint32_t> pixels_;
};

// The DirectDraw setup that every benchmark here builds before its timed loop. Members are
// destroyed in reverse order, so dd is released before the window it was given and before the
// display system; keep dd declared last.
struct Machine {
  Machine() {
    DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(dd.ReleaseAndGetAddressOf()), IID_IDirectDraw7, nullptr);
    dd->SetCooperativeLevel(&window, DDSCL_NORMAL);
  }
  ComPtr<IDirectDrawSurface7> Surface(DWORD width, DWORD height, const DDPIXELFORMAT& format) {
    DDSURFACEDESC2 desc;
    desc.dwSize = kSurfaceDescSize;
    // These flags tell CreateSurface which fields are filled in. A field set below without its
    // flag would be ignored.
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = width;
    desc.dwHeight = height;
    desc.ddpfPixelFormat = format;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    ComPtr<IDirectDrawSurface7> surface;
    dd->CreateSurface(&desc, surface.ReleaseAndGetAddressOf(), nullptr);
    return surface;
  }
  ScopedDisplaySystem display;
  MemoryWindow window;
  ComPtr<IDirectDraw7> dd;
};

// A striped source so that keyed blits skip about half of their pixels.
void Stripe(IDirectDrawSurface7* surface, DWORD key) {
  DDSURFACEDESC2 desc;
  desc.dwSize = kSurfaceDescSize;
  surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
  auto* row = static_cast<std::uint8_t*>(desc.lpSurface);
  // The pixel size comes from the locked surface, so the memcpy below writes the low two bytes of
  // the value on a 16-bit surface and all four on a 32-bit one.
  const DWORD bytes = desc.ddpfPixelFormat.dwRGBBitCount / 8;
  // Rows are stepped by lPitch and not by width * bytes, because a surface may pad its rows.
  for (DWORD y = 0; y < desc.dwHeight; ++y, row += desc.lPitch)
    for (DWORD x = 0; x < desc.dwWidth; ++x) {
      // Integer division makes runs of three pixels, and adding y swaps the runs on each row. Row
      // 0 has colour at x = 0..2 and key at x = 3..5; row 1 has them the other way round.
      const DWORD value = (x / 3 + y) % 2 ? key : 0x00336699u;
      std::memcpy(row + x * bytes, &value, bytes);
    }
  surface->Unlock(nullptr);
  // The low and high ends of the key range are equal, so exactly one colour is transparent.
  DDCOLORKEY colorKey{key, key};
  surface->SetColorKey(DDCKEY_SRCBLT, &colorKey);
}

void BM_KeyedGlyphBlits(benchmark::State& state) {
  Machine m;
  const auto format = Rgb(32, 0xFF0000, 0x00FF00, 0x0000FF);
  auto back = m.Surface(kFrameWidth, kFrameHeight, format);
  auto font = m.Surface(512, 32, format);
  Stripe(font.Get(), 0x00FF00FF);
  for (auto _ : state) {
    for (DWORD i = 0; i < 60; ++i) {  // one line of scroll text
      // The font surface is 512 pixels wide and holds 16 cells of 32; i = 17 wraps to cell 1, x
      // from 32 to 64.
      RECT glyph{static_cast<LONG>(i % 16) * 32, 0, static_cast<LONG>(i % 16) * 32 + 32, 32};
      back->BltFast(i * 10, 600, font.Get(), &glyph, DDBLTFAST_SRCCOLORKEY);
    }
  }
  state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_KeyedGlyphBlits);

// A whole-frame keyed copy onto the back buffer, the frame painted by `paint`.
void KeyedFrameCopy(benchmark::State& state, void (*paint)(IDirectDrawSurface7*, DWORD)) {
  Machine m;
  const auto format = Rgb(32, 0xFF0000, 0x00FF00, 0x0000FF);
  auto back = m.Surface(kFrameWidth, kFrameHeight, format);
  auto frame = m.Surface(kFrameWidth, kFrameHeight, format);
  // Painting and setting the key happen once, outside the loop, so the loop times nothing but the
  // copy.
  paint(frame.Get(), 0x00FF00FF);
  for (auto _ : state) back->BltFast(0, 0, frame.Get(), nullptr, DDBLTFAST_SRCCOLORKEY);
  // Counts the whole frame, 596 * 692 * 4 = 1,649,728 bytes a pass, including the pixels that the
  // key skips. The striped and the holed frame can therefore be compared directly.
  state.SetBytesProcessed(state.iterations() * kFrameWidth * kFrameHeight * 4);
}

void BM_KeyedFrameOverlay(benchmark::State& state) { KeyedFrameCopy(state, Stripe); }
BENCHMARK(BM_KeyedFrameOverlay);

// The demo's painted frame: opaque all round a keyed hole that takes a little over half of it,
// so nearly every block of pixels is wholly one or the other.
void FrameWithHole(IDirectDrawSurface7* surface, DWORD key) {
  DDSURFACEDESC2 desc;
  desc.dwSize = kSurfaceDescSize;
  surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
  auto* row = static_cast<std::uint8_t*>(desc.lpSurface);
  for (DWORD y = 0; y < desc.dwHeight; ++y, row += desc.lPitch) {
    auto* pixels = reinterpret_cast<std::uint32_t*>(row);
    for (DWORD x = 0; x < desc.dwWidth; ++x) {
      // The hole is 456 x 520 = 237,120 of 412,432 pixels, about 57 percent. Adding x varies the
      // opaque colour along a row, up to 0x003368EC at x = 595, so it can't meet the key
      // 0x00FF00FF. The 32-bit writes need a 32-bit surface.
      pixels[x] = x >= 70 && x < 526 && y >= 80 && y < 600 ? key : 0x00336699u + x;
    }
  }
  surface->Unlock(nullptr);
  DDCOLORKEY colorKey{key, key};
  surface->SetColorKey(DDCKEY_SRCBLT, &colorKey);
}

void BM_KeyedFrameWithHole(benchmark::State& state) { KeyedFrameCopy(state, FrameWithHole); }
BENCHMARK(BM_KeyedFrameWithHole);

void BM_ColorFill(benchmark::State& state) {
  Machine m;
  auto back = m.Surface(kFrameWidth, kFrameHeight, Rgb(32, 0xFF0000, 0x00FF00, 0x0000FF));
  DDBLTFX fx;
  fx.dwSize = kBltFxSize;
  fx.dwFillColor = 0x00404050;
  // With no destination rectangle the fill covers the whole surface.
  for (auto _ : state) back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
  state.SetBytesProcessed(state.iterations() * kFrameWidth * kFrameHeight * 4);
}
BENCHMARK(BM_ColorFill);

// The argument is the back buffer's depth. The window's pixels are 32-bit, so the 16-bit run also
// pays for converting each pixel from 565.
void BM_WindowedPresent(benchmark::State& state) {
  Machine m;
  const DWORD bits = static_cast<DWORD>(state.range(0));
  const auto format = bits == 16 ? Rgb(16, 0xF800, 0x07E0, 0x001F) : Rgb(32, 0xFF0000, 0x00FF00, 0x0000FF);
  auto back = m.Surface(kFrameWidth, kFrameHeight, format);
  DDSURFACEDESC2 desc;
  desc.dwSize = kSurfaceDescSize;
  // A primary surface is described by its caps alone; its size and format come from the display
  // mode.
  desc.dwFlags = DDSD_CAPS;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  ComPtr<IDirectDrawSurface7> primary;
  m.dd->CreateSurface(&desc, primary.ReleaseAndGetAddressOf(), nullptr);
  // The destination is in screen coordinates and has the same size as the back buffer, so the
  // present doesn't stretch.
  RECT output = m.window.ClientRectOnScreen();
  for (auto _ : state) primary->Blt(&output, back.Get(), nullptr, DDBLT_WAIT, nullptr);
  state.SetItemsProcessed(state.iterations() * kFrameWidth * kFrameHeight);
}
BENCHMARK(BM_WindowedPresent)->Arg(32)->Arg(16);

void BM_TextLine(benchmark::State& state) {
  Machine m;
  auto back = m.Surface(kFrameWidth, kFrameHeight, Rgb(32, 0xFF0000, 0x00FF00, 0x0000FF));
  const char line[] = "FPS: 60  Tris: 1234  Tex: 12 MB  \xC9\xCD\xCD\xBB \xB0\xB1\xB2\xDB  the quick brown fox";
  for (auto _ : state) {
    HDC dc = nullptr;
    // GetDC and ReleaseDC stay inside the loop on purpose: their cost belongs to each line of text
    // drawn, as do the colour and background mode set on the fresh DC.
    back->GetDC(&dc);
    gdi::SetTextColor(dc, gdi::RGB(255, 255, 0));
    gdi::SetBkMode(dc, gdi::TRANSPARENT);
    gdi::TextOut(dc, 4, 4, line);
    back->ReleaseDC(dc);
  }
  // The - 1 leaves out the terminating NUL.
  state.SetItemsProcessed(state.iterations() * (sizeof line - 1));
}
BENCHMARK(BM_TextLine);

// Texture loading: a display-format image converted into texture formats, and a stretch to a
// power-of-two size.
void BM_ConvertToTexture(benchmark::State& state) {
  Machine m;
  auto source = m.Surface(256, 256, Rgb(32, 0xFF0000, 0x00FF00, 0x0000FF));
  Stripe(source.Get(), 0x00FF00FF);
  // Indexed by the benchmark argument: 0 is ARGB 1555, 1 is ARGB 4444 and 2 is ARGB 8888. A new
  // entry also needs a wider DenseRange below, whose bounds are both inclusive.
  const DDPIXELFORMAT formats[] = {Rgb(16, 0x7C00, 0x03E0, 0x001F, 0x8000), Rgb(16, 0x0F00, 0x00F0, 0x000F, 0xF000),
                                   Rgb(32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000)};
  auto target = m.Surface(256, 256, formats[state.range(0)]);
  // Source and target are both 256 x 256, so this is pure conversion. DDBLT_KEYSRC isn't passed,
  // so the key colour set by Stripe is converted like any other pixel.
  for (auto _ : state) target->Blt(nullptr, source.Get(), nullptr, DDBLT_WAIT, nullptr);
  state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BM_ConvertToTexture)->DenseRange(0, 2);

// Both surfaces share one format, so the cost is scaling alone: 100 to 128 across (1.28 times) and
// 60 to 64 down (about 1.07 times). Items are counted in target pixels.
void BM_StretchToPowerOfTwo(benchmark::State& state) {
  Machine m;
  const auto format = Rgb(16, 0xF800, 0x07E0, 0x001F);
  auto source = m.Surface(100, 60, format);
  auto target = m.Surface(128, 64, format);
  for (auto _ : state) target->Blt(nullptr, source.Get(), nullptr, DDBLT_WAIT, nullptr);
  state.SetItemsProcessed(state.iterations() * 128 * 64);
}
BENCHMARK(BM_StretchToPowerOfTwo);

}  // namespace

BENCHMARK_MAIN();
