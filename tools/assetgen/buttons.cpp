// The six image buttons, each in a normal and a highlighted look: 24-bit, 42 pixels high, a pewter
// plaque with bevelled edges on the key colour RGB(255, 0, 255), labelled with the display font.
// The plaque's outline is hard-edged so that no pink fringe survives the colour key.
#include <array>
#include <cmath>
#include <string_view>

#include "tools/assetgen/assets.h"
#include "tools/assetgen/encode.h"
#include "tools/assetgen/glyphs.h"
#include "tools/assetgen/noise.h"

namespace assetgen {
namespace {

constexpr int kHeight = 42;
constexpr std::array<int, 6> kWidths = {116, 108, 119, 132, 75, 136};
constexpr std::array<std::string_view, 6> kLabels = {"Read Nfo", "Next Song", "Credits", "Back", "Up", "Down"};
constexpr Rgb kKey{255, 0, 255};

// Distance inside a rounded rectangle inset by 2 pixels (positive inside).
float PlaqueDistance(float x, float y, int width) {
  const float r = 9, x0 = 2, y0 = 2, x1 = width - 2.f, y1 = kHeight - 2.f;
  const float qx = std::fabs(x - (x0 + x1) / 2) - ((x1 - x0) / 2 - r);
  const float qy = std::fabs(y - (y0 + y1) / 2) - ((y1 - y0) / 2 - r);
  return r - (std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f));
}

Rgb PlaquePixel(float x, float y, int width, bool lit) {
  const float d = PlaqueDistance(x, y, width);
  // The bevel: lit from the upper left, so the top and left rims are bright, the others dark.
  const float rim = SmoothStep(4, 0, d);
  const float dx = x < width / 2.f ? -1.f : 1.f, dy = y < kHeight / 2.f ? -1.f : 1.f;
  const float nearX = std::min(x, width - x), nearY = std::min(y, kHeight - y);
  const float facing = nearY < nearX ? -dy : -dx;  // +1 on the upper-left rims
  const float grain = Fbm(x / 5, y / 5, 601 + width, 2);
  const Rgb base = lit ? Rgb{70, 92, 132} : Rgb{58, 64, 80};
  const float gradient = 1.15f - 0.4f * y / kHeight;
  Rgb c = base * (gradient * (0.9f + 0.2f * grain));
  c = c * (1 + rim * 0.55f * facing);
  if (d < 0.9f) c = Rgb{16, 18, 26};  // dark outer edge against the frame
  return c;
}

TextStyle LabelStyle(bool lit) {
  TextStyle style;
  style.capTop = 0, style.baseline = 17, style.smallCapTop = 4;
  style.halfWidth = 1.6f, style.outline = 1.0f, style.advanceScale = 0.74f;
  if (lit) {
    style.sky0 = {255, 236, 170}, style.sky1 = {255, 255, 240};
    style.ground0 = {150, 84, 20}, style.ground1 = {255, 210, 120};
  }
  return style;
}

}  // namespace

Bytes MakeButtonBmp(int button, bool highlighted) {
  const int width = kWidths.at(button - 1);
  Image image(width, kHeight, kKey);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < width; ++x)
      if (PlaqueDistance(x + 0.5f, y + 0.5f, width) > 0) image.At(x, y) = PlaquePixel(x + 0.5f, y + 0.5f, width, highlighted);
  const TextStyle style = LabelStyle(highlighted);
  const std::string_view label = kLabels.at(button - 1);
  DrawText(image, width / 2 - TextWidthIn(label, style) / 2, (kHeight - 17) / 2, label, style);
  return EncodeBmp24(image);
}

}  // namespace assetgen
