// The stroke shapes of our display font: each glyph is a few polylines on a 10 x 10 grid (x to the
// right, y down from the cap line to the baseline), and a renderer that turns them into shaded
// tubes (gradient fill, centre highlight, dark outline) at any size.
#pragma once

#include <string_view>
#include <vector>

#include "tools/assetgen/image.h"

namespace assetgen {

struct Point {
  float x, y;
};
using Polyline = std::vector<Point>;

// The strokes of a character (lower-case letters are small capitals of the upper-case shapes);
// empty for the space and for codes without a shape.
std::vector<Polyline> GlyphStrokes(char c);

struct TextStyle {
  float capTop = 5, baseline = 27;   // capital height, relative to the cell's top
  float smallCapTop = 10;            // top of the lower-case small capitals
  float halfWidth = 2.3f;            // half the stroke's thickness
  float outline = 1.2f;              // width of the dark rim around it
  float advanceScale = 1.0f;         // multiplies the font's advance widths
  Rgb sky0{176, 200, 246}, sky1{246, 250, 255};       // upper half of the gradient, top to middle
  Rgb ground0{36, 44, 104}, ground1{150, 172, 232};   // lower half, middle to baseline
  Rgb rim{22, 16, 44};
};

// Draws character c in the cell whose left edge is x and top edge is y, never touching pixels
// outside [x, x + advance). Returns nothing: the advance is the caller's.
void DrawGlyph(Image& image, int x, int y, int advance, char c, const TextStyle& style);

// Advance width of c at the style's scale (the demo's GlyphWidths, scaled and rounded).
int Advance(char c, const TextStyle& style);
// Width of a text and drawing it left to right from (x, y); returns the width drawn.
int TextWidthIn(std::string_view text, const TextStyle& style);
int DrawText(Image& image, int x, int y, std::string_view text, const TextStyle& style);

}  // namespace assetgen
