// The rasterizer's way down a triangle: the pixel span of each row from the previous row's by
// additions only. An edge bounds x by floor(k / d) for an edge value k that grows by a fixed step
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
    // Without a branch: how often the remainder carries follows the slope, which no predictor knows.
    std::int64_t reduced = remainder - divisor;
    bool carry = reduced >= 0;
    remainder = carry ? reduced : remainder;
    quotient += carry;
  }

  std::int64_t quotient = 0, remainder = 0;  // remainder in [0, divisor)
  std::int64_t stepQuotient = 0, stepRemainder = 0;
  std::int64_t divisor = 1;
};

// The pixels of one row relative to the triangle's minX, inclusive; empty when first > last.
struct RowExtent {
  std::int64_t first, last;
};

// The rows of one triangle from a row of its box downwards. A triangle of positive area has a
// left edge (a > 0: it bounds x from below) and a right edge (a < 0: from above) on every row; its
// third edge is either a second one on one side, taking over from the first below the middle
// vertex, or horizontal (a = 0), bounding the rows: only at the bottom can that exclude a row of
// the box, whose first row is the top edge's first row of pixel centres.
class RowWalker {
 public:
  RowWalker(const TriangleSetup& t, int y);

  // The last row that may hold pixels: the box's, or the row above a bottom horizontal edge.
  int LastRow() const { return lastRow_; }

  // The extents of the next `count` rows; the walk moves past them. One tight loop, so that the
  // edges stay in registers, rather than a call per row between calls that shade.
  void Walk(int count, RowExtent* out);

 private:
  EdgeStepper StartEdge(const EdgeFunction& e) const;
  // How many of the next `count` rows the current two edges bound; a waiting lower edge takes
  // over its side first when its row has come.
  int RowsOnCurrentEdges(int count);

  EdgeStepper left_, right_;
  EdgeFunction lower_;  // the lower edge of the side with two, while it waits
  bool lowerWaiting_ = false, lowerIsLeft_ = false;
  int takeOverRow_ = 0;  // the row after middleRow
  int row_ = 0;          // the row that Walk gives next
  int minY_ = 0;
  std::int64_t width_ = 0;  // the last pixel of the box, from minX
  int lastRow_ = 0;
};

}  // namespace d3d
