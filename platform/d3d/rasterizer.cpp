// Row walking of the rasterizer (see rasterizer.h).
#include "platform/d3d/rasterizer.h"

#include <algorithm>

#include "platform/d3d/triangle_setup.h"

namespace d3d {
namespace {

// First row at or after y that belongs to `thread`.
int FirstOwnedRow(int y, int thread, int threadCount) {
  int band = y / kBandRows;
  int owner = band % threadCount;
  if (owner == thread) return y;
  int skip = (thread - owner + threadCount) % threadCount;
  return (band + skip) * kBandRows;
}

void RasterizeRow(const DrawContext& context, const TriangleSetup& t, int y, SpanBuffers& buffers) {
  int x0, x1;
  if (!RowSpan(t, y, x0, x1)) return;
  for (int x = x0; x <= x1; x += kSpanMax) {
    SpanPosition span;
    span.x = x;
    span.y = y;
    span.count = std::min(kSpanMax, x1 - x + 1);
    span.relX = static_cast<float>(x - t.minX);
    span.relY = static_cast<float>(y - t.minY);
    ShadeSpan(context, t, span, buffers);
  }
}

}  // namespace

void RasterizeTriangles(const DrawContext& context, const TriangleSetup* triangles, std::size_t count, int thread,
                        int threadCount) {
  SpanBuffers buffers{};
  for (std::size_t i = 0; i < count; ++i) {
    const TriangleSetup& t = triangles[i];
    int y = FirstOwnedRow(t.minY, thread, threadCount);
    while (y <= t.maxY) {
      int bandEnd = std::min(t.maxY, (y / kBandRows + 1) * kBandRows - 1);
      for (; y <= bandEnd; ++y) RasterizeRow(context, t, y, buffers);
      y += (threadCount - 1) * kBandRows;
    }
  }
}

}  // namespace d3d
