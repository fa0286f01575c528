// Geometry of the frame outline and the scene window.
#include "tools/assetgen/frame_shape.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/image.h"

namespace assetgen {
namespace {

constexpr float kCentreX = kFrameWidth / 2.f;
constexpr float kDitherBand = 9;  // width of the dithered rim along the arch

struct Circle {
  float cx, cy, r;
};

// The circle of the left half of a pointed arch: it passes through the springing point and the
// apex, its centre lies `offset` to the right of the apex, below it.
Circle ArchCircle(float springX, float springY, float apexY, float offset) {
  const float cx = kCentreX + offset;
  // |(springX, springY) - c| = |(kCentreX, apexY) - c| solved for the centre's y.
  const float a = cx - springX, b = offset;
  const float cy = (a * a + springY * springY - b * b - apexY * apexY) / (2 * (springY - apexY));
  return {cx, cy, std::hypot(offset, cy - apexY)};
}

float ArchDistance(float x, float y, const Circle& left) {
  const float mx = x <= kCentreX ? x : 2 * kCentreX - x;  // the right half mirrors the left
  return left.r - std::hypot(mx - left.cx, y - left.cy);
}

// Rounded box: positive inside, corners of radius r.
float BoxDistance(float x, float y, float x0, float y0, float x1, float y1, float r) {
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
  const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
  const float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f);
  return r - outside;
}

// 8 x 8 ordered-dither threshold in (0, 1).
float Bayer(int x, int y) {
  int v = 0;
  for (int bit = 0; bit < 3; ++bit) {
    const int bx = (x >> bit) & 1, by = (y >> bit) & 1;
    v = (v << 2) | ((bx ^ by) << 1 | by);
  }
  // The bits above were gathered lowest level first; reverse the order of the 2-bit groups.
  int r = 0;
  for (int i = 0; i < 3; ++i) r = (r << 2) | ((v >> (2 * i)) & 3);
  return (r + 0.5f) / 64.f;
}

const Circle& OuterArch() {
  static const Circle c = ArchCircle(24, 74, 6, 70);
  return c;
}
const Circle& WindowArch() {
  static const Circle c = ArchCircle(46, 200, 172, 46);
  return c;
}

// The rim is dithered only along the arch, where the outline is the circle, not the box.
bool OnArch(float x, float y) {
  return ArchDistance(x, y, OuterArch()) < BoxDistance(x, y, 24, -200, 572, 684, 28);
}

}  // namespace

float OuterDistance(float x, float y) {
  return std::min(BoxDistance(x, y, 24, -200, 572, 684, 28), ArchDistance(x, y, OuterArch()));
}

float WindowDistance(float x, float y) {
  return std::min(BoxDistance(x, y, 46, 100, 550, 654, 16), ArchDistance(x, y, WindowArch()));
}

float RimFade(int x, int y) {
  const float px = x + 0.5f, py = y + 0.5f;
  const float d = OuterDistance(px, py);
  if (d <= 0) return 0;
  if (!OnArch(px, py)) return 1;
  return Clamp01(d / kDitherBand);
}

bool MaskInside(int x, int y) {
  const float fade = RimFade(x, y);
  return fade >= 1 || (fade > 0 && fade > Bayer(x, y));
}

}  // namespace assetgen
