// Text output with the "Terminal" raster font: glyph cells of 8 x 12 drawn left to right,
// clipped to the target; the background of each cell is filled in opaque mode only.
#include <algorithm>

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

// One glyph at (x, y), only the rows and columns inside the target.
void DrawGlyph(const PixelBuffer& to, const TextPens& pens, const Glyph& glyph, int x, int y) {
  const int top = std::max(0, -y), bottom = std::min(kGlyphHeight, to.height - y);
  const int left = std::max(0, -x), right = std::min(kGlyphWidth, to.width - x);
  for (int row = top; row < bottom; ++row) {
    std::uint8_t* out = to.bits + std::int64_t{y + row} * to.pitch + std::int64_t{x + left} * pens.bytes;
    for (int column = left; column < right; ++column, out += pens.bytes) {
      if (GlyphPixel(glyph, column, row)) {
        PixelCodec::Store(out, pens.bytes, pens.text);
      } else if (pens.opaque) {
        PixelCodec::Store(out, pens.bytes, pens.back);
      }
    }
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
