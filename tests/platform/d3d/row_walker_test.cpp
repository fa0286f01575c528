// The rasterizer's row walk against the edge functions evaluated at every pixel of the box, and
// against RowSpan, its plain reference: same pixels on every row, from any starting row, walked in
// chunks of any size.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/d3d/row_walker.h"
#include "platform/d3d/triangle_setup.h"
#include "render_harness.h"

namespace d3d {
namespace {

using testing::ScreenAt;

struct Triangle {
  std::string what;
  ScreenVertex a, b, c;
  Scissor scissor{0, 0, 95, 95};
};

// Whether pixel (x, y) of the box is inside, straight from the definition of the edge functions.
bool InsideAt(const TriangleSetup& t, int x, int y) {
  return std::all_of(std::begin(t.edges), std::end(t.edges), [&](const EdgeFunction& e) {
    return e.a * (x - t.minX) + e.b * (y - t.minY) + e.c >= 0;
  });
}

// The reference extent of a row as the walker reports it (first > last when empty).
RowExtent ExpectedExtent(const TriangleSetup& t, int y) {
  RowExtent extent{1, 0};
  for (int x = t.minX; x <= t.maxX; ++x) {
    if (!InsideAt(t, x, y)) continue;
    std::int64_t relative = x - t.minX;
    if (extent.first > extent.last) extent = {relative, relative};
    else extent.last = relative;
  }
  return extent;
}

bool SameRow(const RowExtent& expected, const RowExtent& actual) {
  bool emptyExpected = expected.first > expected.last, emptyActual = actual.first > actual.last;
  if (emptyExpected || emptyActual) return emptyExpected == emptyActual;
  return expected.first == actual.first && expected.last == actual.last;
}

// Walks the rows from `start` to the end `chunk` rows at a time and checks every one.
void CheckWalk(const Triangle& k, const TriangleSetup& t, int start, int chunk) {
  RowWalker walker(t, start);
  std::vector<RowExtent> extents(static_cast<std::size_t>(chunk));
  for (int y = start; y <= t.maxY; y += chunk) {
    int count = std::min(chunk, t.maxY - y + 1);
    walker.Walk(count, extents.data());
    for (int i = 0; i < count; ++i) {
      int row = y + i;
      RowExtent expected = ExpectedExtent(t, row);
      bool holdsPixels = expected.first <= expected.last;
      if (row > walker.LastRow()) {
        EXPECT_FALSE(holdsPixels) << k.what << ": row " << row << " lies past LastRow";
        continue;
      }
      EXPECT_TRUE(SameRow(expected, extents[static_cast<std::size_t>(i)]))
          << k.what << ": row " << row << " from " << start << " in chunks of " << chunk;
    }
  }
}

void CheckRowSpan(const Triangle& k, const TriangleSetup& t) {
  for (int y = t.minY; y <= t.maxY; ++y) {
    RowExtent expected = ExpectedExtent(t, y), actual{1, 0};
    int x0, x1;
    if (RowSpan(t, y, x0, x1)) actual = {x0 - t.minX, x1 - t.minX};
    EXPECT_TRUE(SameRow(expected, actual)) << k.what << ": RowSpan, row " << y;
  }
}

void CheckTriangle(const Triangle& k) {
  TriangleSetup t;
  if (!SetupTriangle(k.a, k.b, k.c, k.scissor, t)) return;
  CheckRowSpan(k, t);
  // From the top, from halfway down, and from either side of where the lower edge takes over.
  for (int start : {t.minY, (t.minY + t.maxY) / 2, t.middleRow, t.middleRow + 1}) {
    if (start < t.minY || start > t.maxY) continue;
    for (int chunk : {1, 3, 64}) CheckWalk(k, t, start, chunk);
  }
}

TEST(RowWalker, EveryRowMatchesTheEdgeFunctionsAtEveryPixel) {
  const Triangle cases[] = {
      {"vertices on pixel centres", ScreenAt(10, 10), ScreenAt(40, 12), ScreenAt(20, 50)},
      {"a right triangle on pixel centres", ScreenAt(8, 8), ScreenAt(40, 8), ScreenAt(8, 40)},
      {"a horizontal bottom edge on a row of centres", ScreenAt(30, 5), ScreenAt(60, 40), ScreenAt(5, 40)},
      {"a horizontal bottom edge between rows", ScreenAt(30, 5), ScreenAt(60, 40.5f), ScreenAt(5, 40.5f)},
      {"a horizontal top edge on a row of centres", ScreenAt(5, 6), ScreenAt(60, 6), ScreenAt(30, 50)},
      {"a horizontal top edge between rows", ScreenAt(5, 6.3f), ScreenAt(60, 6.3f), ScreenAt(30, 50)},
      {"a vertical left edge on a column of centres", ScreenAt(12, 4), ScreenAt(50, 30), ScreenAt(12, 70)},
      {"a vertical right edge on a column of centres", ScreenAt(60, 4), ScreenAt(60, 70), ScreenAt(10, 30)},
      {"a thin sliver", ScreenAt(3.1f, 2.2f), ScreenAt(90.7f, 80.4f), ScreenAt(4.0f, 3.9f)},
      {"a sliver one pixel wide along a column", ScreenAt(20.5f, 1), ScreenAt(21.5f, 1.2f), ScreenAt(21, 93)},
      {"an edge of slope near zero", ScreenAt(1.3f, 20.1f), ScreenAt(94.2f, 21.3f), ScreenAt(50, 60)},
      {"an edge of slope near infinity", ScreenAt(40.1f, 1.3f), ScreenAt(41.2f, 94.6f), ScreenAt(80, 50)},
      {"two edges nearly parallel to the rows", ScreenAt(0.2f, 30.05f), ScreenAt(95.1f, 30.9f), ScreenAt(47, 31.8f)},
      {"sub-pixel, holding one centre", ScreenAt(9.8f, 9.8f), ScreenAt(10.4f, 9.9f), ScreenAt(10.1f, 10.3f)},
      {"sub-pixel, holding no centre", ScreenAt(9.2f, 9.2f), ScreenAt(9.8f, 9.3f), ScreenAt(9.5f, 9.7f)},
      {"huge, far past the scissor", ScreenAt(-4000, -3000), ScreenAt(5000, -2500), ScreenAt(200, 6000)},
      {"huge with a near-horizontal edge", ScreenAt(-5000, 40.2f), ScreenAt(5000, 41.7f), ScreenAt(10, 9000)},
      {"clipped by an offset scissor", ScreenAt(-20, -20), ScreenAt(120, 10), ScreenAt(30, 130), {17, 23, 70, 61}},
      {"every vertex on a 1/16 step", ScreenAt(10.0625f, 3.9375f), ScreenAt(70.5625f, 33.125f), ScreenAt(22.8125f, 88.4375f)},
  };
  for (const Triangle& k : cases) {
    CheckTriangle(k);
    CheckTriangle({k.what + " (other winding)", k.a, k.c, k.b, k.scissor});
  }
}

TEST(RowWalker, RandomTrianglesOnTheSubpixelGridMatchTheEdgeFunctions) {
  std::mt19937 random(1234);
  // Positions on the 1/16 grid, some off the scissor, and some small triangles near grid lines.
  std::uniform_int_distribution<int> wide(-40 * 16, 140 * 16), near(-24, 24), centre(0, 95);
  for (int i = 0; i < 400; ++i) {
    Triangle k{"random " + std::to_string(i), {}, {}, {}};
    if (i % 2 == 0) {
      for (ScreenVertex* v : {&k.a, &k.b, &k.c}) *v = ScreenAt(wide(random) / 16.0f, wide(random) / 16.0f);
    } else {
      float cx = static_cast<float>(centre(random)), cy = static_cast<float>(centre(random));
      for (ScreenVertex* v : {&k.a, &k.b, &k.c}) *v = ScreenAt(cx + near(random) / 16.0f, cy + near(random) / 16.0f);
    }
    CheckTriangle(k);
  }
}

}  // namespace
}  // namespace d3d
