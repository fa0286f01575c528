// Text output with the "Terminal" raster font: glyph cells of 8 x 12 drawn left to right,
// clipped to the target; the background of each cell is filled in opaque mode only.
#include <algorithm>
#include <bit>

#include "platform/gdi/dc.h"
#include "platform/gdi/pixel_codec.h"
#include "platform/gdi/terminal_font.h"

namespace gdi {
namespace {

struct TextPens {
  std::uint32_t text;
  std::uint32_t back;
  bool opaque;
  int bytes;
};

// One glyph at (x, y), only the rows and columns inside the target. The pixel width is a template
// argument so that every store is a single move; in transparent mode only the glyph's own pixels
// are visited.
template <int Bytes>
void DrawGlyphIn(const PixelBuffer& to, const TextPens& pens, const Glyph& glyph, int x, int y) {
  const int top = std::max(0, -y), bottom = std::min(kGlyphHeight, to.height - y);
  const int left = std::max(0, -x), right = std::min(kGlyphWidth, to.width - x);
  // Bit 7 - c stands for column c, as in the glyph's rows.
  const unsigned columns = (0xFFu >> left) & (0xFFu << (kGlyphWidth - right));
  for (int row = top; row < bottom; ++row) {
    std::uint8_t* first = to.bits + std::int64_t{y + row} * to.pitch + std::int64_t{x + left} * Bytes;
    if (pens.opaque) {
      for (int column = left; column < right; ++column, first += Bytes) {
        PixelCodec::Store(first, Bytes, GlyphPixel(glyph, column, row) ? pens.text : pens.back);
      }
      continue;
    }
    for (unsigned ink = glyph[static_cast<std::size_t>(row)] & columns; ink != 0; ink &= ink - 1) {
      const int column = kGlyphWidth - 1 - std::countr_zero(ink);
      PixelCodec::Store(first + (column - left) * Bytes, Bytes, pens.text);
    }
  }
}

void DrawGlyph(const PixelBuffer& to, const TextPens& pens, const Glyph& glyph, int x, int y) {
  switch (pens.bytes) {
    case 1: return DrawGlyphIn<1>(to, pens, glyph, x, y);
    case 2: return DrawGlyphIn<2>(to, pens, glyph, x, y);
    case 3: return DrawGlyphIn<3>(to, pens, glyph, x, y);
    default: return DrawGlyphIn<4>(to, pens, glyph, x, y);
  }
}

}  // namespace

bool TextOut(HDC dc, int x, int y, std::string_view text) {
  if (!dc || !dc->Target().bits) return false;
  const PixelBuffer& to = dc->Target();
  const PixelCodec codec(to.format, to.palette);
  const TextPens pens{codec.Encode(ColorRefToArgb(dc->TextColor())), codec.Encode(ColorRefToArgb(dc->BackColor())),
                      dc->BackMode() == OPAQUE, codec.BytesPerPixel()};
  if (y >= to.height || y + kGlyphHeight <= 0) return true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::int64_t cellX = x + static_cast<std::int64_t>(i) * kGlyphWidth;
    if (cellX >= to.width) break;
    if (cellX + kGlyphWidth <= 0) continue;
    DrawGlyph(to, pens, TerminalGlyph(static_cast<std::uint8_t>(text[i])), static_cast<int>(cellX), y);
  }
  return true;
}

}  // namespace gdi
