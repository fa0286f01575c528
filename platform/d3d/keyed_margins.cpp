// Closed-form narrowing of a span to a sprite's unkeyed columns (see keyed_margins.h).
#include "platform/d3d/keyed_margins.h"

#include <algorithm>
#include <cmath>

namespace d3d {
namespace {

// Below this many pixels a span's keys cost less than the narrowing.
constexpr int kShortestNarrowed = 40;

// A texture coordinate along the span as a projective function of the pixel index k:
// size * (a + b k) / (c + d k), where c + d k is the span's 1/w.
struct Projective {
  double a, b, c, d, size;
  // The k at which the coordinate reaches `value` (the coordinate is monotonic along the span).
  double Solve(double value) const { return (value * c - size * a) / (size * b - value * d); }
};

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

}  // namespace

MarginResult NarrowToUnkeyedColumns(const TextureLevel& level, const TriangleSetup& t, SpanPosition& span) {
  if (span.count < kShortestNarrowed) return MarginResult::kNarrowed;
  const AttributePlane& pw = t.planes[kAttrRhw];
  const AttributePlane& pu = t.planes[kAttrUOverW];
  const AttributePlane& pv = t.planes[kAttrVOverW];
  const double last = span.count - 1;
  const double rhw0 = pw.At(span.relX, span.relY), rhw1 = rhw0 + pw.dx * last;
  // Behind the eye (or on its plane) the mapping is no longer monotonic: leave such spans whole.
  if (!(rhw0 > 0) || !(rhw1 > 0)) return MarginResult::kNarrowed;
  const double w0 = 1.0 / rhw0, w1 = 1.0 / rhw1;
  Projective u{pu.At(span.relX, span.relY), pu.dx, rhw0, pw.dx, static_cast<double>(level.width)};
  const double vw0 = pv.At(span.relX, span.relY);
  const double u0 = u.size * u.a * w0, u1 = u.size * (u.a + u.b * last) * w1;
  const double v0 = level.height * vw0 * w0, v1 = level.height * (vw0 + pv.dx * last) * w1;
  constexpr double kFar = 1e5;  // a float coordinate beyond it is no longer good to a texel
  if (!(std::fabs(u0) < kFar && std::fabs(u1) < kFar && std::fabs(v0) < kFar && std::fabs(v1) < kFar))
    return MarginResult::kNarrowed;
  // A sample's nearest texel is the one it lies in: floor of the coordinate, a row more or less
  // for the rounding of the float pipeline.
  ColumnRange columns = level.unkeyedColumns.Rows(FloorOf(std::min(v0, v1)) - 1, FloorOf(std::max(v0, v1)) + 1);
  if (columns.Empty()) return MarginResult::kAllKeyed;
  // Unkeyed columns repeat every width texels: keep the hull of the repeats the span meets.
  const double width = level.width, low = columns.first - 1.0, high = columns.last + 2.0;
  const double uMin = std::min(u0, u1), uMax = std::max(u0, u1);
  const double perWidth = 1.0 / width;  // the margins absorb the product's rounding
  double firstRepeat = static_cast<double>(CeilOf((uMin - high) * perWidth));
  double lastRepeat = static_cast<double>(FloorOf((uMax - low) * perWidth));
  if (firstRepeat > lastRepeat) return MarginResult::kAllKeyed;
  double keepFrom = std::max(uMin, low + firstRepeat * width), keepTo = std::min(uMax, high + lastRepeat * width);
  if (keepFrom == uMin && keepTo == uMax) return MarginResult::kNarrowed;
  // Pixel indices of the kept coordinates, in the span's direction.
  bool rising = u1 >= u0;
  double startValue = rising ? keepFrom : keepTo, endValue = rising ? keepTo : keepFrom;
  double kStart = startValue == (rising ? uMin : uMax) ? 0.0 : u.Solve(startValue);
  double kEnd = endValue == (rising ? uMax : uMin) ? last : u.Solve(endValue);
  // A coordinate that hardly changes along the span makes the solution unreliable; it then lies
  // outside the span, where no true solution can be.
  auto plausible = [last](double k) { return std::isfinite(k) && k >= -1.0 && k <= last + 1.0; };
  if (!plausible(kStart) || !plausible(kEnd)) return MarginResult::kNarrowed;
  int from = static_cast<int>(std::max(0LL, FloorOf(std::min(kStart, kEnd)) - 1));
  int to = static_cast<int>(std::min(static_cast<long long>(last), CeilOf(std::max(kStart, kEnd)) + 1));
  if (from > to) return MarginResult::kAllKeyed;
  span.x += from;
  span.relX += static_cast<float>(from);
  span.count = to - from + 1;
  return MarginResult::kNarrowed;
}

}  // namespace d3d
