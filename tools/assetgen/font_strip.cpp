// The bitmap font strip: 6000 x 32, 8 bits, black background, the glyph of code c in the cell at
// x = 32c, drawn only within the first GlyphWidths[c] columns of its cell.
#include "demo/texts.h"
#include "tools/assetgen/assets.h"
#include "tools/assetgen/encode.h"
#include "tools/assetgen/glyphs.h"

namespace assetgen {

Bytes MakeFontBmp() {
  constexpr int kWidth = 6000, kHeight = 32, kCell = 32;
  Image strip(kWidth, kHeight);
  const TextStyle style;
  for (int code = 33; code < 127; ++code)
    DrawGlyph(strip, code * kCell, 0, demo::GlyphWidths[code], static_cast<char>(code), style);
  return EncodeBmp8(strip, {0x000000u});
}

}  // namespace assetgen
