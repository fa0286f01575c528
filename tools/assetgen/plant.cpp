// The plant sprite: 200 x 171, 8 bits, a tuft of arching grass blades and a few thistle stalks on
// black, rooted at the edge where the billboard meets the ground (stored turned for the billboard).
#include <cmath>

#include "tools/assetgen/assets.h"
#include "tools/assetgen/encode.h"
#include "tools/assetgen/noise.h"
#include "tools/assetgen/sprite_paint.h"

namespace assetgen {
namespace {

constexpr int kWidth = 200, kHeight = 171;

// Shades follow the height in the picture, so the many short pieces of a blade blend into one.
Rgb Blade(float across, float, float, float y) {
  const Rgb base = Lerp(Rgb{104, 128, 70}, Rgb{34, 58, 30}, y / kHeight);
  return base * (0.85f - 0.25f * across);
}
Rgb Stalk(float across, float, float, float y) { return Lerp(Rgb{92, 96, 64}, Rgb{52, 64, 40}, y / kHeight) * (0.85f - 0.25f * across); }
Rgb Thistle(float across, float, float, float) { return Rgb{120, 70, 130} * (0.9f - 0.3f * across); }

// A blade along a quadratic curve from the root, arching out and drooping at its tip.
void DrawBlade(Image& image, float rootX, float lean, float height, float width) {
  const float tipX = rootX + lean * height, tipY = kHeight - height;
  const float ctrlX = rootX + lean * height * 0.3f, ctrlY = kHeight - height * 1.15f;
  constexpr int kSteps = 14;
  float px = rootX, py = kHeight + 1;
  for (int i = 1; i <= kSteps; ++i) {
    const float t = static_cast<float>(i) / kSteps, u = 1 - t;
    const float x = u * u * rootX + 2 * u * t * ctrlX + t * t * tipX;
    const float y = u * u * (kHeight + 1) + 2 * u * t * ctrlY + t * t * tipY;
    const float r0 = width * (1 - (t - 1.f / kSteps) * 0.9f), r1 = width * (1 - t * 0.9f);
    PaintLimb(image, {px, py, x, y, std::max(r0, 0.7f), std::max(r1, 0.7f)}, Blade);
    px = x, py = y;
  }
}

void DrawThistle(Image& image, float rootX, float lean, float height) {
  const float topX = rootX + lean * height, topY = kHeight - height;
  PaintLimb(image, {rootX, kHeight + 1.f, topX, topY, 1.6f, 1.0f}, Stalk);
  for (int s = 0; s < 9; ++s) {  // the spiky head: short spines fanning upwards
    const float a = -1.2f + s * 0.3f;
    PaintLimb(image, {topX, topY, topX + 9 * std::sin(a), topY - 9 * std::cos(a), 1.1f, 0.7f}, Thistle);
  }
  PaintLimb(image, {topX, topY + 4, topX, topY - 1, 4.f, 3.f}, Stalk);
}

}  // namespace

Bytes MakePlantBmp() {
  Image image(kWidth, kHeight);
  Sequence rnd(8123);
  DrawThistle(image, 86, -0.25f, 150);
  DrawThistle(image, 112, 0.3f, 132);
  for (int b = 0; b < 34; ++b) {
    const float rootX = kWidth / 2.f + rnd.Range(-26, 26);
    const float lean = rnd.Range(-0.9f, 0.9f);
    const float height = rnd.Range(60, 140) * (1 - 0.35f * std::fabs(lean));
    DrawBlade(image, rootX, lean, height, rnd.Range(2.2f, 3.6f));
  }
  return EncodeBmp8(TurnedForBillboard(image), {0x000000u});
}

}  // namespace assetgen
