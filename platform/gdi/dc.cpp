// Device contexts: their state, memory contexts with selected bitmaps, colour tables and BitBlt.
#include "platform/gdi/dc.h"

#include <algorithm>
#include <utility>

#include "platform/gdi/blit.h"
#include "platform/gdi/pixel_codec.h"

namespace gdi {
namespace {

// Gives a view, not a copy: bits points at the bitmap's first row, so drawing through the buffer
// changes the bitmap itself. An empty bitmap yields null bits, which BitBlt and FillRect answer
// with false.
PixelBuffer BitmapPixels(Bitmap& bitmap, const std::uint32_t* palette) {
  PixelBuffer buffer;
  if (bitmap.Empty()) return buffer;
  buffer.width = bitmap.Width();
  buffer.height = bitmap.Height();
  if (bitmap.Palettized()) {
    buffer.bits = bitmap.IndexRow(0);
    buffer.pitch = bitmap.Width();
    buffer.format = PixelFormat{8, true, 0, 0, 0, 0};
    buffer.palette = palette;
  } else {
    buffer.bits = reinterpret_cast<std::uint8_t*>(bitmap.RgbRow(0));
    buffer.pitch = bitmap.Width() * 4;
    // With an alpha mask of 0, PixelCodec decodes each of these pixels as opaque and encodes the
    // top byte as 0.
    buffer.format = PixelFormat{32, false, 0xFF0000, 0x00FF00, 0x0000FF, 0};
  }
  return buffer;
}

// The source rectangle cut to the source, with the target position moved along.
bool ClipSource(const PixelBuffer& source, int& x, int& y, win::RECT& from) {
  const win::RECT cut = Intersect(from, Bounds(source));
  if (IsEmpty(cut)) return false;
  // A source rectangle from -2 to 6 over a source 4 wide is cut to 0..4; x moves by 0 - (-2) = 2,
  // so the remaining pixels land where they would have without the cut.
  x += cut.left - from.left;
  y += cut.top - from.top;
  from = cut;
  return true;
}

}  // namespace

// Ownership stays as it was: a context marked by CreateCompatibleDC can still go to DeleteDC
// afterwards.
void DeviceContext::Reset(const PixelBuffer& target) {
  target_ = target;
  bitmap_ = nullptr;
  textColor_ = RGB(0, 0, 0);
  backColor_ = RGB(255, 255, 255);
  backMode_ = OPAQUE;
}

Bitmap* DeviceContext::SelectBitmap(Bitmap* bitmap) {
  Bitmap* previous = bitmap_;
  bitmap_ = bitmap;
  // Cleared before the null check, so deselecting leaves no pointer into the previous bitmap.
  target_ = PixelBuffer{};
  if (!bitmap) return previous;
  const auto& table = bitmap->ColorTable();
  // The colour table is copied here, so later changes to it show only after the bitmap is selected
  // again. Indices past a short table become opaque black; red 0x12, green 0x34, blue 0x56 becomes
  // 0xFF123456.
  for (std::size_t i = 0; i < 256; ++i) {
    const RGBQUAD q = i < table.size() ? table[i] : RGBQUAD{};
    bitmapPalette_[i] = 0xFF000000u | (std::uint32_t{q.rgbRed} << 16) | (std::uint32_t{q.rgbGreen} << 8) | q.rgbBlue;
  }
  target_ = BitmapPixels(*bitmap, bitmapPalette_);
  return previous;
}

COLORREF DeviceContext::SetTextColor(COLORREF color) { return std::exchange(textColor_, color & 0xFFFFFF); }
COLORREF DeviceContext::SetBkColor(COLORREF color) { return std::exchange(backColor_, color & 0xFFFFFF); }
int DeviceContext::SetBkMode(int mode) {
  // An unknown mode leaves the current one in place; 0 is neither TRANSPARENT nor OPAQUE, so
  // callers can tell it from a previous mode.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return std::exchange(backMode_, mode);
}

HDC CreateCompatibleDC(HDC) {
  auto* dc = new DeviceContext();
  dc->MarkOwnedByCaller();
  return dc;
}

bool DeleteDC(HDC dc) {
  // The selected bitmap is not freed with the context, which holds just a plain pointer to it.
  if (!dc || !dc->OwnedByCaller()) return false;
  delete dc;
  return true;
}

Bitmap* SelectObject(HDC dc, Bitmap* bitmap) { return dc ? dc->SelectBitmap(bitmap) : nullptr; }

unsigned GetDIBColorTable(HDC dc, unsigned start, unsigned count, RGBQUAD* colors) {
  if (!dc || !dc->SelectedBitmap() || !colors) return 0;
  const auto& table = dc->SelectedBitmap()->ColorTable();
  // Refusing a start beyond the table also keeps the unsigned subtraction below from wrapping.
  // With 16 entries, start 10 and count 256, 6 are copied.
  if (!dc->SelectedBitmap()->Palettized() || start >= table.size()) return 0;
  const unsigned copied = std::min<unsigned>(count, static_cast<unsigned>(table.size()) - start);
  for (unsigned i = 0; i < copied; ++i) colors[i] = table[start + i];
  return copied;
}

bool BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            std::uint32_t rop) {
  if (!target || !source || rop != SRCCOPY || width <= 0 || height <= 0) return false;
  // Checked before the sums below are formed from these values.
  if (!WithinLimits({x, y, x, y}) || !WithinLimits({sourceX, sourceY, sourceX, sourceY}) ||
      width > kCoordinateLimit || height > kCoordinateLimit) {
    return false;
  }
  const PixelBuffer& to = target->Target();
  const PixelBuffer& from = source->Target();
  if (!to.bits || !from.bits) return false;
  win::RECT fromRect{sourceX, sourceY, sourceX + width, sourceY + height};
  // A source rectangle wholly outside the source counts as success with nothing drawn.
  if (!ClipSource(from, x, y, fromRect)) return true;
  // Takes its size from the clipped source, which keeps the copy one to one.
  const win::RECT toRect{x, y, x + fromRect.Width(), y + fromRect.Height()};
  const PixelCodec toCodec(to.format, to.palette);
  const PixelCodec fromCodec(from.format, from.palette);
  CopyOptions options;
  options.remapPalette = true;
  CopyPixels(to, toCodec, toRect, Bounds(to), PixelSource{from, fromCodec}, fromRect, options);
  return true;
}

COLORREF SetTextColor(HDC dc, COLORREF color) { return dc ? dc->SetTextColor(color) : 0; }
COLORREF SetBkColor(HDC dc, COLORREF color) { return dc ? dc->SetBkColor(color) : 0; }
int SetBkMode(HDC dc, int mode) { return dc ? dc->SetBkMode(mode) : 0; }

bool FillRect(HDC dc, const win::RECT& rect, COLORREF color) {
  if (!dc || !dc->Target().bits) return false;
  const PixelBuffer& to = dc->Target();
  const PixelCodec codec(to.format, to.palette);
  // The colour is encoded once for the whole fill; on a palettized target it becomes the nearest
  // palette entry.
  FillPixels(to, rect, codec.Encode(ColorRefToArgb(color)));
  return true;
}

}  // namespace gdi
