// The basic surface: start/stop, the pixel-format table, fills, clipped colour-keyed blits,
// colour keys, clippers, locks and pixel writes.
#include "wdx/basic_surface.h"

#include <algorithm>

#include "wdx/clipper.h"
#include "wdx/host.h"

namespace wdx {

// Wraps one DirectDraw surface: Start reads its size and pixel format and picks the matching
// converter and pixel writer, and the drawing methods then work on it until Stop. Calls that need
// the surface check the active flag first and do nothing without it, except SetPixelLocked, which
// relies on the caller's lock. Fills, blits and locks repeat while DirectDraw reports that it is
// still drawing, so they wait for the hardware. A device context has to be given back through
// ReleaseHandle before Stop, since ReleaseHandle does nothing on an inactive wrapper.
TWDirectDrawBasicSurface::TWDirectDrawBasicSurface() = default;

// The context is returned here, while surface_ still exists; members are destroyed only after this
// body.
TWDirectDrawBasicSurface::~TWDirectDrawBasicSurface() { ReleaseHandle(); }

void TWDirectDrawBasicSurface::Start(TWDirectX* host, ddraw::IDirectDrawSurface7* surface) {
  Host = host;
  if (Host && Host->LogType == dxlogAll) Host->WriteLog("TWDirectDrawBasicSurface.Start");
  // A second Start without a Stop changes only Host; the surface and format stay those of the
  // first.
  if (active_) return;
  active_ = true;
  surface_ = win::ComPtr<ddraw::IDirectDrawSurface7>::Share(surface);
  ddraw::DDSURFACEDESC2 desc{};
  desc.dwSize = ddraw::kSurfaceDescSize;
  desc.dwFlags = ddraw::DDSD_HEIGHT | ddraw::DDSD_WIDTH | ddraw::DDSD_PIXELFORMAT;
  // Without a surface the description stays zero, which gives a size of 0 x 0 and a format outside
  // the table.
  if (surface_) surface_->GetSurfaceDesc(&desc);
  Width = static_cast<int>(desc.dwWidth);
  Height = static_cast<int>(desc.dwHeight);
  bits_ = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount);
  hasAlpha_ = (desc.ddpfPixelFormat.dwFlags & ddraw::DDPF_ALPHAPIXELS) != 0;
  RedMask = desc.ddpfPixelFormat.dwRBitMask;
  GreenMask = desc.ddpfPixelFormat.dwGBitMask;
  BlueMask = desc.ddpfPixelFormat.dwBBitMask;
  AlphaMask = desc.ddpfPixelFormat.dwRGBAlphaBitMask;
  ChooseFormatOperations(desc.ddpfPixelFormat.dwFlags);
}

// The palettized row first (flags exactly RGB | PALETTEINDEXED8, 8 bits, no masks), then by bit
// count and the red, green and blue masks. Formats outside the table convert to 0 and write nothing.
void TWDirectDrawBasicSurface::ChooseFormatOperations(std::uint32_t formatFlags) {
  using Self = TWDirectDrawBasicSurface;
  // Set before the table is searched, so an unmatched format does not keep the operations of an
  // earlier surface.
  rgbToPixel_ = &Self::NoConversion;
  putPixelValue_ = &Self::PutNothing;
  const auto masks = [&](std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return RedMask == r && GreenMask == g && BlueMask == b;
  };
  if (formatFlags == (ddraw::DDPF_RGB | ddraw::DDPF_PALETTEINDEXED8) && bits_ == 8 && masks(0, 0, 0)) {
    rgbToPixel_ = &Self::Palettized, putPixelValue_ = &Self::Put8;
  } else if (bits_ == 8 && masks(0xE0, 0x1C, 0x03)) {
    rgbToPixel_ = &Self::Rgb332, putPixelValue_ = &Self::Put8;
  } else if (bits_ == 16 && masks(0xF800, 0x07E0, 0x001F)) {
    rgbToPixel_ = &Self::Rgb565, putPixelValue_ = &Self::Put16;
  } else if (bits_ == 16 && masks(0x001F, 0x07E0, 0xF800)) {
    rgbToPixel_ = &Self::Bgr565, putPixelValue_ = &Self::Put16;
  } else if (bits_ == 16 && masks(0x7C00, 0x03E0, 0x001F)) {
    rgbToPixel_ = &Self::Rgb555, putPixelValue_ = &Self::Put16;
  } else if ((bits_ == 24 || bits_ == 32) && masks(0xFF0000, 0x00FF00, 0x0000FF)) {
    // 24 and 32 bits share the converter, as the colour bits are the same; only the number of
    // bytes written differs.
    rgbToPixel_ = &Self::Rgb888, putPixelValue_ = bits_ == 24 ? &Self::Put24 : &Self::Put32;
  } else if ((bits_ == 24 || bits_ == 32) && masks(0x0000FF, 0x00FF00, 0xFF0000)) {
    rgbToPixel_ = &Self::Bgr888, putPixelValue_ = bits_ == 24 ? &Self::Put24 : &Self::Put32;
  }
}

std::uint32_t TWDirectDrawBasicSurface::Rgb332(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
  // Keeps the top 3, 3 and 2 bits: (255, 128, 64) gives 0xE0 | 0x10 | 0x01 = 0xF1.
  return (r & 0xE0u) | ((g & 0xE0u) >> 3) | ((b & 0xC0u) >> 6);
}
std::uint32_t TWDirectDrawBasicSurface::Rgb565(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
  // Keeps the top 5, 6 and 5 bits: (255, 128, 64) gives 0xF800 | 0x0400 | 0x0008 = 0xFC08.
  return ((r & 0xF8u) << 8) | ((g & 0xFCu) << 3) | (b >> 3u);
}
std::uint32_t TWDirectDrawBasicSurface::Bgr565(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
  return (r >> 3u) | ((g & 0xFCu) << 3) | ((b & 0xF8u) << 8);
}
std::uint32_t TWDirectDrawBasicSurface::Rgb555(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
  // Green has only 5 bits here and the top bit stays clear: (255, 128, 64) gives 0x7C00 | 0x0200 |
  // 0x0008 = 0x7E08.
  return ((r & 0xF8u) << 7) | ((g & 0xF8u) << 2) | (b >> 3u);
}
std::uint32_t TWDirectDrawBasicSurface::Rgb888(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
  return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}
std::uint32_t TWDirectDrawBasicSurface::Bgr888(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
  return r | (std::uint32_t{g} << 8) | (std::uint32_t{b} << 16);
}

void TWDirectDrawBasicSurface::Put8(std::uint8_t* p) const { p[0] = static_cast<std::uint8_t>(PixelValue); }
void TWDirectDrawBasicSurface::Put16(std::uint8_t* p) const {
  p[0] = static_cast<std::uint8_t>(PixelValue);
  p[1] = static_cast<std::uint8_t>(PixelValue >> 8);
}
void TWDirectDrawBasicSurface::Put24(std::uint8_t* p) const {
  // Exactly three bytes are written, lowest first, so the next pixel in the row is left alone.
  p[0] = static_cast<std::uint8_t>(PixelValue);
  p[1] = static_cast<std::uint8_t>(PixelValue >> 8);
  p[2] = static_cast<std::uint8_t>(PixelValue >> 16);
}
void TWDirectDrawBasicSurface::Put32(std::uint8_t* p) const {
  Put24(p);
  p[3] = static_cast<std::uint8_t>(PixelValue >> 24);
}

void TWDirectDrawBasicSurface::Stop() {
  if (!active_) return;
  active_ = false;
  surface_.Reset();
  if (Host && Host->LogType == dxlogAll) Host->WriteLog("TWDirectDrawBasicSurface.Stopped");
}

void TWDirectDrawBasicSurface::CreateHandle() {
  // A context already held is kept, so that ReleaseHandle has just one to give back.
  if (!active_ || dc_) return;
  gdi::HDC dc = nullptr;
  surface_->GetDC(&dc);
  dc_ = dc;
  SetHandle(dc_);
}

void TWDirectDrawBasicSurface::ReleaseHandle() {
  if (!active_ || !dc_) return;
  // The canvas lets go of the context before the surface takes it back, so it cannot draw on a
  // released one.
  SetHandle(nullptr);
  surface_->ReleaseDC(dc_);
  dc_ = nullptr;
}

void TWDirectDrawBasicSurface::Fill(std::uint32_t value) { FillArea({0, 0, Width, Height}, value); }

void TWDirectDrawBasicSurface::FillArea(win::RECT rect, std::uint32_t value) {
  if (!active_) return;
  ddraw::DDBLTFX fx{};
  fx.dwSize = ddraw::kBltFxSize;
  // The value is a raw pixel in the surface's format, not a TColor; ColorToPixel makes one from
  // the other.
  fx.dwFillColor = value;
  while (surface_->Blt(&rect, nullptr, nullptr, ddraw::DDBLT_COLORFILL, &fx) == ddraw::DDERR_WASSTILLDRAWING) {
  }
}

// Clips the source rectangle against both surfaces, moving the destination with it.
void TWDirectDrawBasicSurface::DrawArea(int x, int y, const TWDirectDrawBasicSurface* source, win::RECT srcRect) {
  if (!active_ || !source) return;
  int l = srcRect.left, t = srcRect.top, r = srcRect.right, b = srcRect.bottom;
  // Left of the target, the hidden columns are cut from the source: x = -10 with a source from 0
  // to 64 draws columns 10 to 64 at x = 0.
  if (x < 0) {
    l -= x;
    if (l >= r) return;
    x = 0;
  }
  if (y < 0) {
    t -= y;
    if (t >= b) return;
    y = 0;
  }
  // A source that starts before its own edge moves the target instead: l = -5 at x = 20 becomes l
  // = 0 at x = 25.
  if (l < 0) x -= l, l = 0;
  if (t < 0) y -= t, t = 0;
  r = std::min(r, source->Width);
  b = std::min(b, source->Height);
  const int w = r - l;
  const int h = b - t;
  // The overhang comes off the right: 64 columns at x = 600 on a width of 640 lose 24. At an exact
  // fit the overhang is 0 and nothing changes.
  if (x + w >= Width) {
    r -= x + w - Width;
    if (l >= r) return;
  }
  if (y + h >= Height) {
    b -= y + h - Height;
    if (t >= b) return;
  }
  win::RECT clipped{l, t, r, b};
  // BltFast does no clipping of its own, which is why the rectangle has to be cut to fit
  // beforehand.
  while (surface_->BltFast(static_cast<win::DWORD>(x), static_cast<win::DWORD>(y), source->Surface(), &clipped,
                           ddraw::DDBLTFAST_SRCCOLORKEY) == ddraw::DDERR_WASSTILLDRAWING) {
  }
}

void TWDirectDrawBasicSurface::DrawPart(int x, int y, const TWDirectDrawBasicSurface* source, int left, int top,
                                        int right, int bottom) {
  DrawArea(x, y, source, {left, top, right, bottom});
}

void TWDirectDrawBasicSurface::SetColorKey(TColor color) {
  colorKey_ = color;
  if (!active_) return;
  const std::uint32_t k = ColorToPixel(color);
  // Both ends of the range are equal, so exactly one pixel value is transparent.
  ddraw::DDCOLORKEY key{k, k};
  win::HRESULT hr = surface_->SetColorKey(ddraw::DDCKEY_SRCBLT, &key);
  if (win::FAILED(hr)) {
    // The wrapper is stopped before the error is raised, so the host's handling already finds it
    // inactive.
    Stop();
    if (Host) Host->RaiseError(ekDirectDraw, "TWDirectDrawBasicSurface.SetColorKey", hr);
  }
}

void TWDirectDrawBasicSurface::SetClipper(TWDirectDrawClipper* clipper) {
  if (!active_) return;
  // A null clipper detaches the current one.
  win::HRESULT hr = surface_->SetClipper(clipper ? clipper->Clipper() : nullptr);
  if (win::FAILED(hr) && Host) Host->RaiseError(ekDirectDraw, "TWDirectDrawBasicSurface.SetClipper", hr);
}

win::HRESULT TWDirectDrawBasicSurface::StartAttached(ddraw::IDirectDrawSurface7* surface, ddraw::DDSCAPS2 caps,
                                                     TWDirectDrawBasicSurface& wrapper) {
  // The wrapper gets this surface's size even if no attached surface is found; a successful Start
  // then replaces it with the size read.
  wrapper.Width = Width;
  wrapper.Height = Height;
  win::ComPtr<ddraw::IDirectDrawSurface7> attached;
  win::HRESULT hr = surface->GetAttachedSurface(&caps, attached.ReleaseAndGetAddressOf());
  if (win::SUCCEEDED(hr)) wrapper.Start(Host, attached.Get());
  return hr;
}

// X, Y and the pitch are taken as 16-bit unsigned numbers, as the original arithmetic did.
std::uint8_t* TWDirectDrawBasicSurface::PixelAddress(int x, int y) const {
  const auto ux = static_cast<std::uint16_t>(x);
  const auto uy = static_cast<std::uint16_t>(y);
  const auto pitch = static_cast<std::uint16_t>(lockDesc_.lPitch);
  // Rows are pitch bytes apart, which can be more than the width needs: at 16 bits and a pitch of
  // 1280, (10, 2) lies at 2 * 1280 + 10 * 2 = 2580.
  return static_cast<std::uint8_t*>(lockDesc_.lpSurface) + std::size_t{uy} * pitch +
         std::size_t{ux} * (lockDesc_.ddpfPixelFormat.dwRGBBitCount / 8);
}

bool TWDirectDrawBasicSurface::LockPixel(int x, int y, std::uint8_t*& p) {
  if (!active_ || x < 0 || x >= Width || y < 0 || y >= Height) return false;
  lockDesc_ = {};
  lockDesc_.dwSize = ddraw::kSurfaceDescSize;
  win::HRESULT hr;
  // The null rectangle locks the whole surface, so lpSurface is its top left corner and other
  // pixels can be reached under the same lock.
  while ((hr = surface_->Lock(nullptr, &lockDesc_, 0, nullptr)) == ddraw::DDERR_WASSTILLDRAWING) {
  }
  if (win::FAILED(hr)) return false;
  p = PixelAddress(x, y);
  // On success the surface stays locked and the caller must unlock it; on false there is no lock
  // and p is untouched.
  return true;
}

void TWDirectDrawBasicSurface::SetPixel(int x, int y) {
  std::uint8_t* p = nullptr;
  if (!LockPixel(x, y, p)) return;
  PutPixelValue(p);
  surface_->Unlock(nullptr);
}

// Neither locks nor checks the range: the caller must hold a lock made by LockPixel, whose
// description gives the address, and keep x and y inside the surface.
void TWDirectDrawBasicSurface::SetPixelLocked(int x, int y) { PutPixelValue(PixelAddress(x, y)); }

}  // namespace wdx
