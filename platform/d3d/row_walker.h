// The rasterizer's way down a triangle: the pixel span of each row from the previous row's by
// additions only. Each edge bounds x by floor(k / d) for an edge value k that grows by a fixed step
// per row; kept as quotient and remainder, a row costs two additions and a carry per edge, and
// gives exactly the span that RowSpan (triangle_setup.h), the plain reference, finds by division.
#pragma once

#include <cstdint>

#include "platform/d3d/pipeline_types.h"

namespace d3d {

// floor(k / divisor) for k = start, start + step, start + 2 step, ... (divisor > 0).
struct EdgeStepper {
  EdgeStepper() = default;
  EdgeStepper(std::int64_t start, std::int64_t step, std::int64_t divisor);

  void Advance() {
    quotient += stepQuotient;
    remainder += stepRemainder;
    bool carry = remainder >= divisor;
    quotient += carry;
    remainder -= carry ? divisor : 0;
  }

  std::int64_t quotient = 0, remainder = 0;  // remainder in [0, divisor)
  std::int64_t stepQuotient = 0, stepRemainder = 0;
  std::int64_t divisor = 1;
};

// The pixels of one row relative to the triangle's minX, inclusive; empty when first > last.
struct RowExtent {
  std::int64_t first, last;
};

// The rows of one triangle from a row of its box downwards. A triangle of positive area has one
// or two left edges (a > 0: they bound x from below), one or two right edges (a < 0: from above)
// and at most one horizontal edge (a = 0: it bounds the rows; only at the bottom can it exclude a
// row of the box, whose first row is the top edge's first row of pixel centres).
class RowWalker {
 public:
  RowWalker(const TriangleSetup& t, int y);

  // The last row that may hold pixels: the box's, or the row above a bottom horizontal edge.
  int LastRow() const { return lastRow_; }

  // The extents of the next `count` rows; the walk moves past them. One tight loop, so that the
  // edges stay in registers, rather than a call per row between calls that shade.
  void Walk(int count, RowExtent* out);
  // Moves past `count` rows.
  void Skip(int count);

 private:
  // With two right edges and one left, `third_` is the second right edge; with a horizontal edge
  // it repeats the right one.
  EdgeStepper left_, right_, third_;
  bool thirdIsLeft_ = false;
  std::int64_t width_ = 0;  // the last pixel of the box, from minX
  int lastRow_ = 0;
};

}  // namespace d3d
