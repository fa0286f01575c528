// The row walk of the rasterizer (see row_walker.h).
#include "platform/d3d/row_walker.h"

#include <algorithm>

#include "platform/d3d/triangle_setup.h"

namespace d3d {

EdgeStepper::EdgeStepper(std::int64_t start, std::int64_t step, std::int64_t divisor)
    : quotient(FloorDiv(start, divisor)), stepQuotient(FloorDiv(step, divisor)), divisor(divisor) {
  remainder = start - quotient * divisor;
  stepRemainder = step - stepQuotient * divisor;
}

RowWalker::RowWalker(const TriangleSetup& t, int y) : width_(t.maxX - t.minX), lastRow_(t.maxY) {
  std::int64_t row = y - t.minY;
  EdgeStepper lefts[2], rights[2];
  int leftCount = 0, rightCount = 0;
  for (const EdgeFunction& e : t.edges) {
    // Inside when a * x + k >= 0, x relative to minX, k = b * row + c.
    std::int64_t k = e.b * row + e.c;
    if (e.a > 0) {
      lefts[leftCount++] = EdgeStepper(k, e.b, e.a);  // x >= -floor(k / a)
    } else if (e.a < 0) {
      rights[rightCount++] = EdgeStepper(k, e.b, -e.a);  // x <= floor(k / -a)
    } else if (e.b < 0) {
      // A bottom edge: k >= 0 up to row + floor(k / -b).
      lastRow_ = static_cast<int>(std::min<std::int64_t>(lastRow_, y + FloorDiv(k, -e.b)));
    }
  }
  left_ = lefts[0];
  right_ = rights[0];
  thirdIsLeft_ = leftCount == 2;
  third_ = thirdIsLeft_ ? lefts[1] : rights[rightCount == 2 ? 1 : 0];
}

void RowWalker::Walk(int count, RowExtent* out) {
  EdgeStepper left = left_, right = right_, third = third_;
  const std::int64_t width = width_;
  const bool thirdIsLeft = thirdIsLeft_;
  for (int i = 0; i < count; ++i) {
    // The box (0 .. width) stands in for the third edge on the side it does not bound.
    std::int64_t lo = std::max({std::int64_t{0}, -left.quotient, thirdIsLeft ? -third.quotient : 0});
    std::int64_t hi = std::min({width, right.quotient, thirdIsLeft ? width : third.quotient});
    out[i] = {lo, hi};
    left.Advance();
    right.Advance();
    third.Advance();
  }
  left_ = left;
  right_ = right;
  third_ = third;
}

void RowWalker::Skip(int count) {
  for (int i = 0; i < count; ++i) {
    left_.Advance();
    right_.Advance();
    third_.Advance();
  }
}

}  // namespace d3d
