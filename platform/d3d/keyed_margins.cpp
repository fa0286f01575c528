// Closed-form narrowing of a span to a sprite's unkeyed columns (see keyed_margins.h).
#include "platform/d3d/keyed_margins.h"

#include <algorithm>
#include <cmath>

namespace d3d {
namespace {

// Below this many pixels a span's keys cost less than the narrowing.
constexpr int kShortestNarrowed = 40;

// Floor and ceiling of values known to be far inside the range of long long: a conversion and a
// compare, where the library's need more on the processors without a rounding instruction.
long long FloorOf(double x) {
  auto i = static_cast<long long>(x);
  return i - (x < static_cast<double>(i));
}

long long CeilOf(double x) {
  auto i = static_cast<long long>(x);
  return i + (x > static_cast<double>(i));
}

// The rows are narrowed in blocks, each step for every row of the block before the next: a row's
// steps wait on each other (its divisions above all), the rows do not, so the processor works on
// several rows at once.
constexpr int kBlock = 32;

// A row's coordinates at its ends, and what its narrowing needs further on.
struct RowEnds {
  double rhw0, a, u0, u1, v0, v1;
  double startValue, endValue;  // the kept coordinates to solve for
  bool solveStart, solveEnd;
  enum class Next { kWhole, kAllKeyed, kSolve } next;
};

void FindEnds(const TextureLevel& level, const TriangleSetup& t, const SpanPosition& span, RowEnds& e) {
  const AttributePlane& pw = t.planes[kAttrRhw];
  const AttributePlane& pu = t.planes[kAttrUOverW];
  const AttributePlane& pv = t.planes[kAttrVOverW];
  const double last = span.count - 1;
  e.rhw0 = pw.At(span.relX, span.relY);
  const double rhw1 = e.rhw0 + pw.dx * last;
  // Found for every row, whether it is narrowed or not: without branches the divisions overlap.
  const double w0 = 1.0 / e.rhw0, w1 = 1.0 / rhw1;
  e.a = pu.At(span.relX, span.relY);
  const double vw0 = pv.At(span.relX, span.relY);
  e.u0 = level.width * e.a * w0;
  e.u1 = level.width * (e.a + pu.dx * last) * w1;
  e.v0 = level.height * vw0 * w0;
  e.v1 = level.height * (vw0 + pv.dx * last) * w1;
  constexpr double kFar = 1e5;  // a float coordinate beyond it is no longer good to a texel
  // Behind the eye (or on its plane) the mapping is no longer monotonic: such rows stay whole.
  const bool usable = e.rhw0 > 0 && rhw1 > 0 && std::fabs(e.u0) < kFar &&
                      std::fabs(e.u1) < kFar && std::fabs(e.v0) < kFar && std::fabs(e.v1) < kFar;
  e.next = usable ? RowEnds::Next::kSolve : RowEnds::Next::kWhole;
  e.startValue = e.endValue = 0;
  e.solveStart = e.solveEnd = false;
}

// The coordinates at which the row's kept pixels start and end, or the row's fate without them.
void FindKeptCoordinates(const TextureLevel& level, RowEnds& e) {
  // A sample's nearest texel is the one it lies in: floor of the coordinate, a row more or less
  // for the rounding of the float pipeline.
  ColumnRange columns = level.unkeyedColumns.Rows(FloorOf(std::min(e.v0, e.v1)) - 1, FloorOf(std::max(e.v0, e.v1)) + 1);
  if (columns.Empty()) {
    e.next = RowEnds::Next::kAllKeyed;
    return;
  }
  // Unkeyed columns repeat every width texels: keep the hull of the repeats the span meets.
  const double width = level.width, low = columns.first - 1.0, high = columns.last + 2.0;
  const double uMin = std::min(e.u0, e.u1), uMax = std::max(e.u0, e.u1);
  const double perWidth = 1.0 / width;  // the margins absorb the product's rounding
  double firstRepeat = static_cast<double>(CeilOf((uMin - high) * perWidth));
  double lastRepeat = static_cast<double>(FloorOf((uMax - low) * perWidth));
  if (firstRepeat > lastRepeat) {
    e.next = RowEnds::Next::kAllKeyed;
    return;
  }
  double keepFrom = std::max(uMin, low + firstRepeat * width), keepTo = std::min(uMax, high + lastRepeat * width);
  if (keepFrom == uMin && keepTo == uMax) {
    e.next = RowEnds::Next::kWhole;
    return;
  }
  // In the span's direction.
  const bool rising = e.u1 >= e.u0;
  e.startValue = rising ? keepFrom : keepTo;
  e.endValue = rising ? keepTo : keepFrom;
  e.solveStart = e.startValue != (rising ? uMin : uMax);
  e.solveEnd = e.endValue != (rising ? uMax : uMin);
}

// The row narrowed to the pixels of its kept coordinates; false when none is left.
bool NarrowRow(const RowEnds& e, double kStart, double kEnd, SpanPosition& span) {
  const double last = span.count - 1;
  if (!e.solveStart) kStart = 0.0;
  if (!e.solveEnd) kEnd = last;
  // A coordinate that hardly changes along the span makes the solution unreliable; it then lies
  // outside the span, where no true solution can be.
  auto plausible = [last](double k) { return std::isfinite(k) && k >= -1.0 && k <= last + 1.0; };
  if (!plausible(kStart) || !plausible(kEnd)) return true;
  int from = static_cast<int>(std::max(0LL, FloorOf(std::min(kStart, kEnd)) - 1));
  int to = static_cast<int>(std::min(static_cast<long long>(last), CeilOf(std::max(kStart, kEnd)) + 1));
  if (from > to) return false;
  span.x += from;
  span.relX += static_cast<float>(from);
  span.count = to - from + 1;
  return true;
}

// Narrows rows[0 .. count - 1] (count <= kBlock) into out, dropping the rows left without pixels;
// out may be rows itself or lie before it. Returns how many rows it wrote.
int NarrowBlock(const TextureLevel& level, const TriangleSetup& t, const SpanPosition* rows, int count, SpanPosition* out) {
  // The rows worth narrowing, by their place in the block.
  int places[kBlock], longRows = 0;
  for (int i = 0; i < count; ++i)
    if (rows[i].count >= kShortestNarrowed) places[longRows++] = i;
  RowEnds ends[kBlock];
  for (int j = 0; j < longRows; ++j) FindEnds(level, t, rows[places[j]], ends[j]);
  for (int j = 0; j < longRows; ++j)
    if (ends[j].next == RowEnds::Next::kSolve) FindKeptCoordinates(level, ends[j]);
  // The pixel index k at which the coordinate reaches a value: width (a + b k) / (c + d k) = value,
  // with c + d k the row's 1/w. Solved for every row, needed or not, again for the divisions.
  const AttributePlane& pw = t.planes[kAttrRhw];
  const AttributePlane& pu = t.planes[kAttrUOverW];
  const double width = level.width;
  double kStart[kBlock], kEnd[kBlock];
  for (int j = 0; j < longRows; ++j) {
    const RowEnds& e = ends[j];
    kStart[j] = (e.startValue * e.rhw0 - width * e.a) / (width * pu.dx - e.startValue * pw.dx);
    kEnd[j] = (e.endValue * e.rhw0 - width * e.a) / (width * pu.dx - e.endValue * pw.dx);
  }
  int kept = 0;
  for (int i = 0, j = 0; i < count; ++i) {
    SpanPosition span = rows[i];
    bool left = true;
    if (j < longRows && places[j] == i) {
      left = ends[j].next == RowEnds::Next::kWhole ||
             (ends[j].next == RowEnds::Next::kSolve && NarrowRow(ends[j], kStart[j], kEnd[j], span));
      ++j;
    }
    if (left) out[kept++] = span;
  }
  return kept;
}

}  // namespace

int NarrowRowsToUnkeyedColumns(const TextureLevel& level, const TriangleSetup& t, SpanPosition* rows, int count) {
  int kept = 0;
  for (int begin = 0; begin < count; begin += kBlock)
    kept += NarrowBlock(level, t, rows + begin, std::min(kBlock, count - begin), rows + kept);
  return kept;
}

MarginResult NarrowToUnkeyedColumns(const TextureLevel& level, const TriangleSetup& t, SpanPosition& span) {
  return NarrowRowsToUnkeyedColumns(level, t, &span, 1) == 0 ? MarginResult::kAllKeyed : MarginResult::kNarrowed;
}

}  // namespace d3d
