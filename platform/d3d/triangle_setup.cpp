// Edge functions, bounding box and attribute planes of one triangle (see triangle_setup.h).
#include "platform/d3d/triangle_setup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace d3d {
namespace {

struct FixedPoint {
  std::int64_t x, y;
};

// Rounds to the nearest integer in the current rounding mode, as std::lrint does, without the
// library call that lrint costs where errno must be kept.
std::int64_t RoundToInteger(float f) {
#if defined(__SSE__)
  return _mm_cvtss_si64(_mm_set_ss(f));
#else
  return std::lrint(f);
#endif
}

FixedPoint Snap(const ScreenVertex& v) {
  constexpr float scale = 1 << kSubpixelBits;
  return {RoundToInteger(v.x * scale), RoundToInteger(v.y * scale)};
}

// E(p) = (xj - xi) * (py - yi) - (yj - yi) * (px - xi) on fixed-point positions, rewritten for
// whole pixels p = (x, y): a * x + b * y + c, positive inside a triangle of positive area.
// Pixels exactly on an edge belong to it only when it is a top or a left edge.
EdgeFunction MakeEdge(FixedPoint i, FixedPoint j, int originX, int originY) {
  std::int64_t dx = j.x - i.x, dy = j.y - i.y;
  EdgeFunction e;
  e.a = -dy * (1 << kSubpixelBits);
  e.b = dx * (1 << kSubpixelBits);
  e.c = dy * i.x - dx * i.y;
  bool topEdge = dy == 0 && dx > 0;
  bool leftEdge = dy < 0;
  if (!topEdge && !leftEdge) e.c -= 1;
  // Rebase to the bounding box origin so the span search works with small coordinates.
  e.c += e.a * originX + e.b * originY;
  return e;
}

std::array<float, kAttributeCount> AttributesOf(const ScreenVertex& v) {
  return {v.z, v.rhw, v.u * v.rhw, v.v * v.rhw, v.diffuse.r, v.diffuse.g, v.diffuse.b, v.diffuse.a,
          v.specular.r, v.specular.g, v.specular.b, v.fog};
}

// The planes are solved in double precision, attribute by attribute in separate arrays so that
// the compiler can take two attributes per instruction (the same operations, the same results).
void MakePlanes(const ScreenVertex* v[3], const FixedPoint p[3], int originX, int originY, TriangleSetup& out) {
  constexpr double inv = 1.0 / (1 << kSubpixelBits);
  const double x0 = p[0].x * inv - originX, y0 = p[0].y * inv - originY;
  const double dx1 = (p[1].x - p[0].x) * inv, dy1 = (p[1].y - p[0].y) * inv;
  const double dx2 = (p[2].x - p[0].x) * inv, dy2 = (p[2].y - p[0].y) * inv;
  const double det = dx1 * dy2 - dx2 * dy1;
  // One division for all 24 gradients: in double, the product with the reciprocal is within an
  // ulp of the quotient, far below what the float planes keep.
  const double perDet = 1.0 / det;
  const auto a0 = AttributesOf(*v[0]), a1 = AttributesOf(*v[1]), a2 = AttributesOf(*v[2]);
  double at0[kAttributeCount], ddx[kAttributeCount], ddy[kAttributeCount];
  for (int k = 0; k < kAttributeCount; ++k) {
    double d1 = a1[k] - a0[k], d2 = a2[k] - a0[k];  // differences in float, as the vertices hold them
    ddx[k] = (d1 * dy2 - d2 * dy1) * perDet;
    ddy[k] = (d2 * dx1 - d1 * dx2) * perDet;
    at0[k] = a0[k] - ddx[k] * x0 - ddy[k] * y0;
  }
  for (int k = 0; k < kAttributeCount; ++k)
    out.planes[k] = {static_cast<float>(at0[k]), static_cast<float>(ddx[k]), static_cast<float>(ddy[k])};
}

std::int64_t CeilDiv(std::int64_t n, std::int64_t d) { return -FloorDiv(-n, d); }

// Pixel bounds of the fixed-point box, pixel centres at integer coordinates.
int CeilPixel(std::int64_t fixed) { return static_cast<int>(CeilDiv(fixed, 1 << kSubpixelBits)); }
int FloorPixel(std::int64_t fixed) { return static_cast<int>(FloorDiv(fixed, 1 << kSubpixelBits)); }

}  // namespace

std::uint32_t PackColor(const ColorF& c) {
  auto channel = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return channel(c.a) << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

bool SetupTriangle(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2, const Scissor& scissor,
                   TriangleSetup& out) {
  const ScreenVertex* v[3] = {&v0, &v1, &v2};
  FixedPoint p[3] = {Snap(v0), Snap(v1), Snap(v2)};
  std::int64_t area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
  if (area == 0) return false;
  if (area < 0) {
    std::swap(p[1], p[2]);
    std::swap(v[1], v[2]);
  }
  out.minX = std::max(scissor.minX, CeilPixel(std::min({p[0].x, p[1].x, p[2].x})));
  out.maxX = std::min(scissor.maxX, FloorPixel(std::max({p[0].x, p[1].x, p[2].x})));
  out.minY = std::max(scissor.minY, CeilPixel(std::min({p[0].y, p[1].y, p[2].y})));
  out.maxY = std::min(scissor.maxY, FloorPixel(std::max({p[0].y, p[1].y, p[2].y})));
  if (out.minX > out.maxX || out.minY > out.maxY) return false;
  for (int k = 0; k < 3; ++k) out.edges[k] = MakeEdge(p[k], p[(k + 1) % 3], out.minX, out.minY);
  std::int64_t middleY = std::max(std::min(p[0].y, p[1].y), std::min(std::max(p[0].y, p[1].y), p[2].y));
  out.middleRow = FloorPixel(middleY);
  MakePlanes(v, p, out.minX, out.minY, out);
  return true;
}

bool RowSpan(const TriangleSetup& t, int y, int& x0, int& x1) {
  std::int64_t lo = t.minX, hi = t.maxX;
  std::int64_t row = y - t.minY;
  for (const EdgeFunction& e : t.edges) {
    // Inside when a * x + k >= 0, x relative to minX.
    std::int64_t k = e.b * row + e.c;
    if (e.a > 0) {
      lo = std::max(lo, t.minX + CeilDiv(-k, e.a));
    } else if (e.a < 0) {
      hi = std::min(hi, t.minX + FloorDiv(k, -e.a));
    } else if (k < 0) {
      return false;
    }
  }
  if (lo > hi) return false;
  x0 = static_cast<int>(lo);
  x1 = static_cast<int>(hi);
  return true;
}

}  // namespace d3d
