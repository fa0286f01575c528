// Rendering of the stroke font: the distance to the nearest stroke decides fill, highlight and
// rim, so edges are smooth without supersampling and every size shares the same shapes.
#include <cctype>
#include <cmath>

#include "demo/texts.h"
#include "tools/assetgen/glyphs.h"

namespace assetgen {
namespace {

struct Placed {
  std::vector<Polyline> strokes;  // in pixels, relative to the image
  float top, bottom;
  float halfWidth;  // narrow glyphs get thinner strokes so that their counters stay open
  float outline;
};

Placed Place(int x, int y, int advance, char c, const TextStyle& style) {
  const bool small = std::islower(static_cast<unsigned char>(c)) != 0;
  const float top = y + (small ? style.smallCapTop : style.capTop), bottom = y + style.baseline;
  // Small capitals share one weight; other narrow glyphs thin out with their width.
  const float halfWidth = small ? style.halfWidth * 0.64f
                                : std::min(style.halfWidth, std::max(style.halfWidth * 0.55f, advance * style.halfWidth / 20));
  // Narrow glyphs also get a thinner rim, or their strokes would fill the whole cell.
  const float outline = style.outline * std::min(1.f, advance / 13.f);
  const float extent = halfWidth + outline;
  const float left = x + extent + 0.25f;
  const float body = std::max(0.f, advance - 1.f - 2 * extent);
  Placed placed{GlyphStrokes(c), top, bottom, halfWidth, outline};
  for (Polyline& line : placed.strokes)
    for (Point& p : line) p = {left + p.x / 10 * body, top + p.y / 10 * (bottom - top)};
  return placed;
}

float Distance(const Placed& placed, float px, float py) {
  float best = 1e9f;
  for (const Polyline& line : placed.strokes) {
    if (line.size() == 1) best = std::min(best, std::hypot(px - line[0].x, py - line[0].y));
    for (std::size_t i = 1; i < line.size(); ++i)
      best = std::min(best, SegmentDistance(px, py, line[i - 1].x, line[i - 1].y, line[i].x, line[i].y));
  }
  return best;
}

// The chrome gradient: bright sky fading to white at the middle line, then a dark horizon rising
// to a light ground at the baseline, the classic shaded display look.
Rgb Gradient(float t, const TextStyle& style) {
  if (t < 0.5f) return Lerp(style.sky0, style.sky1, SmoothStep(0, 0.5f, t));
  return Lerp(style.ground0, style.ground1, SmoothStep(0.5f, 1.05f, t));
}

}  // namespace

void DrawGlyph(Image& image, int x, int y, int advance, char c, const TextStyle& style) {
  const Placed placed = Place(x, y, advance, c, style);
  if (placed.strokes.empty() || placed.strokes[0].empty()) return;
  const float extent = placed.halfWidth + placed.outline;
  const int y0 = std::max(0, static_cast<int>(placed.top - extent - 4));
  const int y1 = std::min(image.Height(), static_cast<int>(placed.bottom + extent + 8));
  for (int py = y0; py < y1; ++py) {
    for (int px = std::max(0, x); px < std::min(image.Width(), x + advance); ++px) {
      const float d = Distance(placed, px + 0.5f, py + 0.5f);
      const float outer = Clamp01(extent + 0.5f - d);
      if (outer <= 0) continue;
      const float fill = Clamp01(placed.halfWidth + 0.5f - d);
      const float t = (py + 0.5f - placed.top) / (placed.bottom - placed.top);
      const float tube = 0.62f + 0.48f * Clamp01(1 - d / placed.halfWidth);
      const Rgb body = Gradient(Clamp01(t), style) * tube;
      image.Blend(px, py, Lerp(style.rim, body, fill), outer);
    }
  }
}

int Advance(char c, const TextStyle& style) {
  const auto code = static_cast<unsigned char>(c);
  const int base = code < demo::kGlyphWidthCount ? demo::GlyphWidths[code] : 0;
  return static_cast<int>(std::lround(base * style.advanceScale));
}

int TextWidthIn(std::string_view text, const TextStyle& style) {
  int total = 0;
  for (char c : text) total += Advance(c, style);
  return total;
}

int DrawText(Image& image, int x, int y, std::string_view text, const TextStyle& style) {
  const int start = x;
  for (char c : text) {
    DrawGlyph(image, x, y, Advance(c, style), c, style);
    x += Advance(c, style);
  }
  return x - start;
}

}  // namespace assetgen
