// Box drawing: double arms are pipes three pixels wide whose union is outlined, so corners and
// junctions of double lines nest correctly; single arms are one-pixel lines from the centre that
// stop at the outline of the double pipes.
#include "platform/gdi/box_glyph.h"

namespace gdi {
namespace {

constexpr int kCenterX = 3;
constexpr int kCenterY = 5;

struct Area {
  bool set[kGlyphHeight][kGlyphWidth] = {};
  void Fill(int left, int top, int right, int bottom) {  // inclusive bounds
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) set[y][x] = true;
  }
  // Outside the cell counts as inside: pipes continue into the neighbouring cell.
  bool At(int x, int y) const {
    if (x < 0 || y < 0 || x >= kGlyphWidth || y >= kGlyphHeight) return true;
    return set[y][x];
  }
  bool Interior(int x, int y) const {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (!At(x + dx, y + dy)) return false;
    return true;
  }
};

Area DoublePipes(int up, int down, int left, int right) {
  Area pipes;
  const bool anySingle = up == 1 || down == 1 || left == 1 || right == 1;
  // Without single arms the pipes meet in a square around the centre; with them, the pipes
  // end at the single line so that their end caps lie on it.
  if (!anySingle) pipes.Fill(kCenterX - 1, kCenterY - 1, kCenterX + 1, kCenterY + 1);
  if (up == 2) pipes.Fill(kCenterX - 1, 0, kCenterX + 1, kCenterY);
  if (down == 2) pipes.Fill(kCenterX - 1, kCenterY, kCenterX + 1, kGlyphHeight - 1);
  if (left == 2) pipes.Fill(0, kCenterY - 1, kCenterX, kCenterY + 1);
  if (right == 2) pipes.Fill(kCenterX, kCenterY - 1, kGlyphWidth - 1, kCenterY + 1);
  return pipes;
}

Area SingleLines(int up, int down, int left, int right) {
  Area lines;
  if (up == 1) lines.Fill(kCenterX, 0, kCenterX, kCenterY);
  if (down == 1) lines.Fill(kCenterX, kCenterY, kCenterX, kGlyphHeight - 1);
  if (left == 1) lines.Fill(0, kCenterY, kCenterX, kCenterY);
  if (right == 1) lines.Fill(kCenterX, kCenterY, kGlyphWidth - 1, kCenterY);
  return lines;
}

}  // namespace

Glyph BoxGlyph(int up, int down, int left, int right) {
  const Area pipes = DoublePipes(up, down, left, right);
  const Area lines = SingleLines(up, down, left, right);
  Glyph glyph{};
  for (int y = 0; y < kGlyphHeight; ++y) {
    for (int x = 0; x < kGlyphWidth; ++x) {
      const bool outline = pipes.set[y][x] && !pipes.Interior(x, y);
      const bool line = lines.set[y][x] && !(pipes.set[y][x] && pipes.Interior(x, y));
      if (outline || line) glyph[y] |= static_cast<std::uint8_t>(0x80 >> x);
    }
  }
  return glyph;
}

}  // namespace gdi
