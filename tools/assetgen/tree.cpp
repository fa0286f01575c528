// The tree sprite: 229 x 377, 8 bits, a bare gnarled graveyard tree on black, stored turned for
// the billboard. The trunk runs to the picture's edge because the billboard sinks the lower part
// of the tree into the ground.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/assets.h"
#include "tools/assetgen/encode.h"
#include "tools/assetgen/noise.h"
#include "tools/assetgen/sprite_paint.h"

namespace assetgen {
namespace {

constexpr int kWidth = 229, kHeight = 377;

// Bark lit by the moon from the left: bright rim on the left, deep shade on the right, and
// furrows running along the limb.
Rgb Bark(float across, float, float x, float y) {
  const float light = 0.42f - 0.4f * across;
  const float furrow = 0.55f + 0.6f * ValueNoise(x * 0.45f, y * 0.05f, 701);
  const Rgb bark = Rgb{92, 80, 70} * (light * furrow) + Rgb{12, 14, 20};
  return Lerp(bark, Rgb{120, 132, 156} * furrow, 0.6f * SmoothStep(-0.55f, -0.95f, across));  // moonlit rim
}

bool InsidePicture(float x, float y) {
  constexpr float kMargin = 6;
  return x > kMargin && x < kWidth - kMargin && y > kMargin;
}

// A limb from (x, y) heading at angle (0 = up), bent in a few kinks, then forking.
void Branch(Image& image, Sequence& rnd, float x, float y, float angle, float length, float radius, int depth) {
  const int kinks = 3;
  for (int k = 0; k < kinks; ++k) {
    const float step = length / kinks;
    angle = std::clamp(angle + rnd.Range(-0.3f, 0.3f), -1.25f, 1.25f);  // old limbs sag, but never hang
    const float nx = x + step * std::sin(angle), ny = y - step * std::cos(angle);
    if (!InsidePicture(nx, ny)) return;  // a limb that would leave the picture just ends
    const float nr = std::max(0.8f, radius * 0.93f);
    PaintLimb(image, {x, y, nx, ny, radius, nr}, Bark);
    x = nx, y = ny, radius = nr;
  }
  if (depth == 0) return;
  const int forks = rnd.Next() < 0.45f ? 3 : 2;
  for (int f = 0; f < forks; ++f) {
    const float spread = (f - (forks - 1) / 2.f) * rnd.Range(0.45f, 0.75f) + rnd.Range(-0.15f, 0.15f);
    // Branches bend away from the vertical a little and droop as they thin: an old tree.
    const float droop = angle + spread + (angle > 0 ? 0.08f : -0.08f);
    Branch(image, rnd, x, y, droop, length * rnd.Range(0.66f, 0.8f), std::max(0.8f, radius * rnd.Range(0.62f, 0.76f)), depth - 1);
  }
}

}  // namespace

Bytes MakeTreeBmp() {
  Image image(kWidth, kHeight);
  Sequence rnd(7019);
  // Trunk: from the bottom edge up to the first fork at about half height.
  float x = kWidth / 2.f + 4, y = kHeight + 2, radius = 12.f;
  float angle = 0.04f;
  for (int k = 0; k < 7; ++k) {
    angle += rnd.Range(-0.16f, 0.16f);
    const float nx = x + 25 * std::sin(angle), ny = y - 25 * std::cos(angle);
    PaintLimb(image, {x, y, nx, ny, radius, radius * 0.95f}, Bark);
    x = nx, y = ny, radius *= 0.95f;
  }
  Branch(image, rnd, x, y, -0.62f, 50, radius * 0.72f, 6);
  Branch(image, rnd, x, y, 0.58f, 52, radius * 0.7f, 6);
  Branch(image, rnd, x, y, -0.02f, 58, radius * 0.8f, 6);
  return EncodeBmp8(TurnedForBillboard(image), {0x000000u});
}

}  // namespace assetgen
