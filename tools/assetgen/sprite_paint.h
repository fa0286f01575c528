// Hard-edged painting for the sprites on black: tapered limbs drawn as runs of capsules, every
// pixel either fully painted or left black, so the black that becomes transparent meets the
// sprite without a dark fringe. Painted colours never come near black.
#pragma once

#include "tools/assetgen/image.h"

namespace assetgen {

struct Limb {
  float x0, y0, x1, y1;  // axis, in pixels
  float r0, r1;          // radius at each end
};

// Colour of a limb pixel from its position across the limb (-1 left edge .. 1 right edge, seen
// along the limb from x0,y0) and along it (0..1).
using LimbShader = Rgb (*)(float across, float along, float x, float y);

void PaintLimb(Image& image, const Limb& limb, LimbShader shader);

// The sprite turned by half a turn. The billboard plane maps the texture's first row to its
// bottom edge and its first column to its right edge, so sprites are stored upside down and
// mirrored to stand upright on it.
Image TurnedForBillboard(const Image& sprite);

// Keeps every painted pixel at least this bright in one channel, so it survives a black key in
// any surface format (5 bits per channel included).
inline constexpr float kMinSpriteLevel = 14;
Rgb KeepAboveBlack(Rgb c);

}  // namespace assetgen
