// Row walking of the rasterizer (see rasterizer.h).
#include "platform/d3d/rasterizer.h"

#include <algorithm>

#include "platform/d3d/row_walker.h"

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

void RasterizeRow(const DrawContext& context, const TriangleSetup& t, int y, const RowExtent& extent,
                  SpanBuffers& buffers) {
  if (extent.first > extent.last) return;
  const int x0 = t.minX + static_cast<int>(extent.first), x1 = t.minX + static_cast<int>(extent.last);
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

// Rows y .. last, all of this thread's, walked a chunk of rows at a time.
void RasterizeRun(const DrawContext& context, const TriangleSetup& t, int y, int last, RowWalker& walker,
                  SpanBuffers& buffers) {
  constexpr int kChunkRows = 64;
  RowExtent extents[kChunkRows];
  while (y <= last) {
    int count = std::min(kChunkRows, last - y + 1);
    walker.Walk(count, extents);
    for (int i = 0; i < count; ++i) RasterizeRow(context, t, y + i, extents[i], buffers);
    y += count;
  }
}

// The rows of `t` in the bands of `thread`.
void RasterizeTriangle(const DrawContext& context, const TriangleSetup& t, int thread, int threadCount,
                       SpanBuffers& buffers) {
  int y = FirstOwnedRow(t.minY, thread, threadCount);
  if (y > t.maxY) return;
  RowWalker walker(t, y);
  const int lastRow = walker.LastRow();
  if (threadCount == 1) {
    RasterizeRun(context, t, y, lastRow, walker, buffers);
    return;
  }
  const int skip = (threadCount - 1) * kBandRows;
  for (;;) {
    int bandEnd = std::min(lastRow, (y / kBandRows + 1) * kBandRows - 1);
    RasterizeRun(context, t, y, bandEnd, walker, buffers);
    y = bandEnd + 1;
    if (y + skip > lastRow) return;
    // Other threads' rows are stepped over: cheaper than starting the walk anew.
    walker.Skip(skip);
    y += skip;
  }
}

}  // namespace

void RasterizeTriangles(const DrawContext& context, const TriangleSetup* triangles, std::size_t count, int thread,
                        int threadCount) {
  SpanBuffers buffers{};
  for (std::size_t i = 0; i < count; ++i) RasterizeTriangle(context, triangles[i], thread, threadCount, buffers);
}

}  // namespace d3d
