// The "Terminal" raster font: all 256 glyphs of code page 437 in cells of 8 x 12 pixels, drawn in
// code here (letters from our own pixel patterns, box drawing, blocks and shades constructed).
#pragma once

#include <array>
#include <cstdint>

namespace gdi {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 12;

// One glyph: 12 rows, top first; bit 7 of a row is its leftmost pixel.
using Glyph = std::array<std::uint8_t, kGlyphHeight>;

const Glyph& TerminalGlyph(std::uint8_t code);

inline bool GlyphPixel(const Glyph& glyph, int x, int y) { return (glyph[y] >> (7 - x)) & 1; }

}  // namespace gdi
