// Row walking of the rasterizer (see rasterizer.h).
#include "platform/d3d/rasterizer.h"

#include <algorithm>

#include "platform/d3d/row_walker.h"

namespace d3d {
namespace {

// First row at or after y that belongs to `thread`.
int FirstOwnedRow(int y, int thread, int threadCount) {
  if (threadCount == 1) return y;
  int band = y / kBandRows;
  int owner = band % threadCount;
  if (owner == thread) return y;
  int skip = (thread - owner + threadCount) % threadCount;
  return (band + skip) * kBandRows;
}

void RasterizeRow(const DrawContext& context, const TriangleSetup& t, int y, const RowExtent& extent,
                  SpanBuffers& buffers) {
  if (extent.first > extent.last) return;
  SpanPosition whole;
  whole.x = t.minX + static_cast<int>(extent.first);
  whole.y = y;
  whole.count = static_cast<int>(extent.last - extent.first) + 1;
  whole.relX = static_cast<float>(whole.x - t.minX);
  whole.relY = static_cast<float>(y - t.minY);
  // A keyed sprite's clear margins leave the row before it is cut into spans.
  if (!NarrowToUnkeyedTexels(context, t, whole)) return;
  const int x0 = whole.x, x1 = whole.x + whole.count - 1;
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

// The rows of `t` in the bands of `thread`. The walk goes down every row from the thread's first
// one, other threads' included: a row costs the walk a few additions, far less than restarting it
// at each band. Bands start at multiples of kBandRows, and every threadCount-th one is this thread's.
void RasterizeTriangle(const DrawContext& context, const TriangleSetup& t, int thread, int threadCount,
                       SpanBuffers& buffers) {
  constexpr int kChunkRows = 64;
  int y = FirstOwnedRow(t.minY, thread, threadCount);
  if (y > t.maxY) return;
  RowWalker walker(t, y);
  const int last = walker.LastRow(), period = threadCount * kBandRows;
  int band = y - y % kBandRows;  // the first row of the thread's band that holds y
  RowExtent extents[kChunkRows];
  while (y <= last && band <= last) {
    int count = std::min(kChunkRows, last - y + 1), end = y + count;  // rows y .. end - 1
    walker.Walk(count, extents);
    for (; band < end; band += period) {
      int bandEnd = std::min(band + kBandRows, end);
      for (int row = std::max(band, y); row < bandEnd; ++row)
        RasterizeRow(context, t, row, extents[row - y], buffers);
      if (band + kBandRows > end) break;  // the band goes on in the next chunk
    }
    y = end;
  }
}

}  // namespace

void RasterizeTriangles(const DrawContext& context, const TriangleSetup* triangles, std::size_t count, int thread,
                        int threadCount) {
  SpanBuffers buffers{};
  for (std::size_t i = 0; i < count; ++i) RasterizeTriangle(context, triangles[i], thread, threadCount, buffers);
}

}  // namespace d3d
