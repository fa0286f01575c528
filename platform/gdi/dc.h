// Device contexts of our GDI stand-in: a drawing target (a surface's pixels or a selected bitmap)
// with the state text output needs (text colour, background colour and mode, current font).
// A device-context handle (HDC) is a pointer to one; DirectDraw surfaces hand them out with GetDC.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/pixel_buffer.h"
#include "platform/win/geometry.h"

namespace gdi {

using COLORREF = std::uint32_t;  // 0x00BBGGRR, red in the low byte

constexpr COLORREF RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return COLORREF{r} | (COLORREF{g} << 8) | (COLORREF{b} << 16);
}

// Background modes of text output.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Raster operations of BitBlt.
constexpr std::uint32_t SRCCOPY = 0x00CC0020;

class DeviceContext;
using HDC = DeviceContext*;

class DeviceContext {
 public:
  // A context drawing into memory owned by someone else (a locked surface).
  explicit DeviceContext(const PixelBuffer& target) { Reset(target); }
  // A memory context with nothing selected yet (CreateCompatibleDC).
  DeviceContext() = default;
  // Holds a pointer into itself (the palette of a selected bitmap): neither copied nor moved.
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  // Points the context at other pixels and restores the default drawing state.
  void Reset(const PixelBuffer& target);

  // The pixels drawn on: the surface's, or the selected bitmap's (bits null: nothing to draw on).
  const PixelBuffer& Target() const { return target_; }
  Bitmap* SelectedBitmap() const { return bitmap_; }
  // Selects a bitmap into a memory context; returns the one selected before.
  Bitmap* SelectBitmap(Bitmap* bitmap);

  COLORREF TextColor() const { return textColor_; }
  COLORREF SetTextColor(COLORREF color);
  COLORREF BackColor() const { return backColor_; }
  COLORREF SetBkColor(COLORREF color);
  int BackMode() const { return backMode_; }
  int SetBkMode(int mode);

  // Made by CreateCompatibleDC, so DeleteDC may free it (surface contexts belong to their surface).
  bool OwnedByCaller() const { return ownedByCaller_; }
  void MarkOwnedByCaller() { ownedByCaller_ = true; }

 private:
  PixelBuffer target_;
  Bitmap* bitmap_ = nullptr;
  std::uint32_t bitmapPalette_[256] = {};
  COLORREF textColor_ = RGB(0, 0, 0);
  COLORREF backColor_ = RGB(255, 255, 255);
  int backMode_ = OPAQUE;
  bool ownedByCaller_ = false;
};

// The GDI calls the family makes, with Windows' argument order and meaning.
HDC CreateCompatibleDC(HDC reference);
bool DeleteDC(HDC dc);
// Selects a bitmap into a memory context; returns the bitmap selected before (nullptr: none).
Bitmap* SelectObject(HDC dc, Bitmap* bitmap);
// Copies up to `count` entries of the selected bitmap's colour table from `start`; returns how many.
unsigned GetDIBColorTable(HDC dc, unsigned start, unsigned count, RGBQUAD* colors);
// Copies a rectangle between contexts (SRCCOPY only), converting to the target's pixel format.
bool BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            std::uint32_t rop);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
// Draws text with the "Terminal" raster font (code page 437, cells of 8 x 12).
bool TextOut(HDC dc, int x, int y, std::string_view text);
// Fills a rectangle (right and bottom exclusive) with a colour; clipped to the target.
bool FillRect(HDC dc, const win::RECT& rect, COLORREF color);

// 0x00BBGGRR to 0xAARRGGBB with full alpha.
constexpr std::uint32_t ColorRefToArgb(COLORREF c) {
  return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

}  // namespace gdi
