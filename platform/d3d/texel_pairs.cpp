/*
 * Packs two vertically adjacent texels into each 64-bit word, row by row, from a level whose
 * width, height and texels are already filled in.
 */
#include "platform/d3d/texel_pairs.h"

#include <cstddef>

namespace d3d {

void BuildTexelPairs(TextureLevel& level) {
  const auto width = static_cast<std::size_t>(level.width), height = static_cast<std::size_t>(level.height);
  level.texelPairs.resize((width + 1) * height);
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint32_t* row = level.texels.data() + y * width;
    // With a height of 1 the row is its own lower neighbour.
    const std::uint32_t* below = level.texels.data() + (y + 1) % height * width;
    std::uint64_t* out = level.texelPairs.data() + y * (width + 1);
    for (std::size_t x = 0; x < width; ++x) out[x] = row[x] | std::uint64_t{below[x]} << 32;
    out[width] = out[0];
  }
}

}  // namespace d3d
