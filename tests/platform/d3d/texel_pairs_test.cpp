// The texel layout the 16-pixel filter reads: one 16-byte load per sample, wrapped at both edges.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/d3d/texel_pairs.h"

namespace d3d::testing {
namespace {

TEST(TexelPairs, EachSampleReadsItsFourTexelsWrappedAtBothEdges) {
  // In the 1x1 case all four texels of a sample are the same one; the non-square sizes would
  // expose width and height being swapped.
  for (auto [width, height] : {std::pair{1, 1}, {2, 1}, {1, 4}, {4, 2}, {8, 8}, {16, 4}}) {
    SCOPED_TRACE(::testing::Message() << width << "x" << height);
    TextureLevel level;
    level.width = width, level.height = height;
    // The top byte is the texel's index plus one, at most 64 here, so no two texels of a level are
    // equal and a wrong neighbour shows.
    for (int i = 0; i < width * height; ++i) level.texels.push_back(0x01000000u * static_cast<std::uint32_t>(i + 1) + 0xABu);
    auto texel = [&](int x, int y) { return level.texels[static_cast<std::size_t>((y % height) * width + x % width)]; };
    level.texelPairs.assign(3, 0xDEADu);  // storage left from an earlier image
    BuildTexelPairs(level);
    // Each row has one extra entry, so the last column can also load its right-hand neighbour.
    ASSERT_EQ(level.texelPairs.size(), static_cast<std::size_t>((width + 1) * height));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        std::uint32_t quad[4];
        // For 4x2, the sample at (3, 1) starts at entry 8 and takes in entry 9, the last of 10;
        // its diagonal neighbour wraps to texel (0, 0).
        std::memcpy(quad, level.texelPairs.data() + y * (width + 1) + x, sizeof(quad));
        EXPECT_EQ(quad[0], texel(x, y)) << x << ", " << y;
        EXPECT_EQ(quad[1], texel(x, y + 1)) << x << ", " << y;
        EXPECT_EQ(quad[2], texel(x + 1, y)) << x << ", " << y;
        EXPECT_EQ(quad[3], texel(x + 1, y + 1)) << x << ", " << y;
      }
    }
  }
}

}  // namespace
}  // namespace d3d::testing
