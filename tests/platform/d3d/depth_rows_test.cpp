// The z-buffer row scan that lets the rasterizer skip rows hidden behind what is stored.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/d3d/depth_rows.h"

namespace d3d::testing {
namespace {

// Rows of every length around the scan's groups of 8 and 32, with one depth at the threshold in
// each place in turn, the rest just below it; at both ends of the 16-bit range.
TEST(DepthRows, AnyDepthAtLeastFindsTheOneDepthThatReachesTheThreshold) {
  for (int least : {1, 2, 0x7FFF, 0x8000, 0x8001, 0xFFFE, 0xFFFF}) {
    for (int count : {1, 7, 8, 9, 31, 32, 33, 40, 64, 71}) {
      SCOPED_TRACE(::testing::Message() << "least " << least << ", " << count << " depths");
      // One more depth after the row, beyond the threshold: the scan must stop at the row's end.
      std::vector<std::uint16_t> row(static_cast<std::size_t>(count) + 1, static_cast<std::uint16_t>(least - 1));
      row.back() = 0xFFFF;
      EXPECT_FALSE(AnyDepthAtLeast(row.data(), count, least));
      for (int at = 0; at < count; ++at) {
        row[static_cast<std::size_t>(at)] = static_cast<std::uint16_t>(least);
        EXPECT_TRUE(AnyDepthAtLeast(row.data(), count, least)) << "at " << at;
        row[static_cast<std::size_t>(at)] = 0xFFFF;
        EXPECT_TRUE(AnyDepthAtLeast(row.data(), count, least)) << "at " << at;
        row[static_cast<std::size_t>(at)] = static_cast<std::uint16_t>(least - 1);
      }
    }
  }
}

}  // namespace
}  // namespace d3d::testing
