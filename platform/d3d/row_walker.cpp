// The row walk of the rasterizer (see row_walker.h).
#include "platform/d3d/row_walker.h"

#include <algorithm>

#include "platform/d3d/triangle_setup.h"

namespace d3d {
namespace {

// Edge i runs from vertex i to vertex i + 1. Of two left edges (running upwards) the one that
// starts at their shared vertex is the upper; of two right edges (running downwards) the one that
// ends there.
void OrderPair(int i, int j, bool left, int& upper, int& lower) {
  int first = (j == i + 1) ? i : j, second = (j == i + 1) ? j : i;  // in the order they run
  upper = left ? second : first;
  lower = left ? first : second;
}

// n = quotient * d + remainder with 0 <= remainder < d (d > 0): one division gives both.
void FloorDivide(std::int64_t n, std::int64_t d, std::int64_t& quotient, std::int64_t& remainder) {
  quotient = n / d;
  remainder = n % d;
  if (remainder < 0) {
    --quotient;
    remainder += d;
  }
}

}  // namespace

EdgeStepper::EdgeStepper(std::int64_t start, std::int64_t step, std::int64_t divisor) : divisor(divisor) {
  FloorDivide(start, divisor, quotient, remainder);
  FloorDivide(step, divisor, stepQuotient, stepRemainder);
}

RowWalker::RowWalker(const TriangleSetup& t, int y)
    : row_(y), minY_(t.minY), width_(t.maxX - t.minX), lastRow_(t.maxY) {
  int lefts[2] = {0, 0}, rights[2] = {0, 0}, leftCount = 0, rightCount = 0;
  for (int i = 0; i < 3; ++i) {
    const EdgeFunction& e = t.edges[i];
    if (e.a > 0) {
      lefts[leftCount++] = i;
    } else if (e.a < 0) {
      rights[rightCount++] = i;
    } else if (e.b < 0) {
      // A bottom edge: inside while b * row + c >= 0.
      std::int64_t k = e.b * (y - t.minY) + e.c;
      lastRow_ = static_cast<int>(std::min<std::int64_t>(lastRow_, y + FloorDiv(k, -e.b)));
    }
  }
  int left = lefts[0], right = rights[0];
  if (leftCount == 2 || rightCount == 2) {
    lowerIsLeft_ = leftCount == 2;
    int upper, lower;
    if (lowerIsLeft_) OrderPair(lefts[0], lefts[1], true, upper, lower);
    else OrderPair(rights[0], rights[1], false, upper, lower);
    bool below = y > t.middleRow;
    (lowerIsLeft_ ? left : right) = below ? lower : upper;
    if (!below) {
      lower_ = t.edges[lower];
      lowerWaiting_ = true;
      takeOverRow_ = t.middleRow + 1;
    }
  }
  left_ = StartEdge(t.edges[left]);
  right_ = StartEdge(t.edges[right]);
}

// The edge's stepper at row_: inside when a * x + k >= 0, x relative to minX, k = b * row + c.
// A left edge bounds x >= -floor(k / a), a right edge x <= floor(k / -a).
EdgeStepper RowWalker::StartEdge(const EdgeFunction& e) const {
  return EdgeStepper(e.b * (row_ - minY_) + e.c, e.b, e.a > 0 ? e.a : -e.a);
}

int RowWalker::RowsOnCurrentEdges(int count) {
  if (!lowerWaiting_) return count;
  if (row_ < takeOverRow_) return std::min(count, takeOverRow_ - row_);
  (lowerIsLeft_ ? left_ : right_) = StartEdge(lower_);
  lowerWaiting_ = false;
  return count;
}

void RowWalker::Walk(int count, RowExtent* out) {
  while (count > 0) {
    int rows = RowsOnCurrentEdges(count);
    EdgeStepper left = left_, right = right_;
    const std::int64_t width = width_;
    for (int i = 0; i < rows; ++i) {
      // The box (0 .. width) bounds every row as well.
      out[i] = {std::max(std::int64_t{0}, -left.quotient), std::min(width, right.quotient)};
      left.Advance();
      right.Advance();
    }
    left_ = left;
    right_ = right;
    row_ += rows;
    out += rows;
    count -= rows;
  }
}

}  // namespace d3d
