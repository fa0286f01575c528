// Capsule rasterising for the sprites.
#include "tools/assetgen/sprite_paint.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Paints sprites one limb at a time, later limbs covering earlier ones. PaintLimb tests the pixels
// in the limb's clipped bounding box and passes each shader result through KeepAboveBlack, which
// scales dark colours up with their hue kept, so (7, 3.5, 0) becomes (14, 7, 0), and turns pure
// black into grey. TurnedForBillboard works on a copy once the painting is done.
Rgb KeepAboveBlack(Rgb c) {
  const float top = std::max({c.r, c.g, c.b});
  if (top >= kMinSpriteLevel) return c;
  return top <= 0 ? Rgb{kMinSpriteLevel, kMinSpriteLevel, kMinSpriteLevel} : c * (kMinSpriteLevel / top);
}

Image TurnedForBillboard(const Image& sprite) {
  Image turned(sprite.Width(), sprite.Height());
  for (int y = 0; y < sprite.Height(); ++y)
    for (int x = 0; x < sprite.Width(); ++x) turned.At(sprite.Width() - 1 - x, sprite.Height() - 1 - y) = sprite.At(x, y);
  return turned;
}

void PaintLimb(Image& image, const Limb& limb, LimbShader shader) {
  const float dx = limb.x1 - limb.x0, dy = limb.y1 - limb.y0;
  // The lower bound avoids a division by zero: a limb of no length is drawn as a disc of radius
  // r0.
  const float len2 = std::max(dx * dx + dy * dy, 1e-6f), len = std::sqrt(len2);
  const float reach = std::max(limb.r0, limb.r1) + 1;
  const int xa = std::max(0, static_cast<int>(std::floor(std::min(limb.x0, limb.x1) - reach)));
  const int xb = std::min(image.Width() - 1, static_cast<int>(std::ceil(std::max(limb.x0, limb.x1) + reach)));
  const int ya = std::max(0, static_cast<int>(std::floor(std::min(limb.y0, limb.y1) - reach)));
  const int yb = std::min(image.Height() - 1, static_cast<int>(std::ceil(std::max(limb.y0, limb.y1) + reach)));
  for (int y = ya; y <= yb; ++y)
    for (int x = xa; x <= xb; ++x) {
      const float px = x + 0.5f - limb.x0, py = y + 0.5f - limb.y0;
      // Clamping t measures pixels beyond either end from the end point itself, which rounds the
      // caps.
      const float t = std::clamp((px * dx + py * dy) / len2, 0.f, 1.f);
      const float radius = limb.r0 + (limb.r1 - limb.r0) * t;
      const float side = (px * dy - py * dx) / len;  // signed distance from the axis
      const float ex = px - t * dx, ey = py - t * dy;
      if (ex * ex + ey * ey > radius * radius) continue;
      // The floor of 0.5 keeps the division valid for very thin limbs.
      image.At(x, y) = KeepAboveBlack(shader(std::clamp(side / std::max(radius, 0.5f), -1.f, 1.f), t, x, y));
    }
}

}  // namespace assetgen
