// A texture level laid out for the fused pass's filter: each texel beside the one below it, so that
// one 16-byte load reads the four texels a bilinear sample blends.
#pragma once

#include "platform/d3d/raster_state.h"

namespace d3d {

// Fills level.texelPairs from level.texels: pair (x, y) holds texel (x, y) in its low word and
// texel (x, y + 1) in its high word, the last row's lower neighbour being the first row; each row
// has width + 1 pairs, the last repeating the first. The pairs at y * (width + 1) + x and the
// one after it are then the sample's [top left, bottom left, top right, bottom right], wrapped
// at both edges as the wrap address mode wraps them.
void BuildTexelPairs(TextureLevel& level);

}  // namespace d3d
