// The rasterizer: fills a prepared triangle span by span, within one tile of the target at a time
// (recorded_frame.h), so that whichever thread draws a tile, every pixel sees the triangles in
// the order they were drawn.
#pragma once

#include "platform/d3d/pipeline_types.h"
#include "platform/d3d/recorded_copy.h"
#include "platform/d3d/span_stages.h"

namespace d3d {

// Tiles are at most this many rows high.
constexpr int kMaxTileRows = 64;

// Which of a triangle's spans a pass draws: those that meet their row's visible columns, or only
// those that do not. A row is cut into spans from its first pixel on whatever the pass, so either
// way every span starts where it would in a pass that draws them all, and its pixels come out the same.
struct SpanFilter {
  const VisibleColumns* rows = nullptr;  // by target row
  bool visible = true;
  bool Draws(int y, int x, int count) const {
    const VisibleColumns& r = rows[y];
    return (x < r.hi && x + count > r.lo) == visible;
  }
  // Whether any span within columns minX .. maxX of rows y0 .. y1 may be drawn.
  bool MayDraw(int minX, int maxX, int y0, int y1) const {
    for (int y = y0; y <= y1; ++y) {
      const VisibleColumns& r = rows[y];
      if (visible ? minX < r.hi && maxX >= r.lo : minX < r.lo || maxX >= r.hi) return true;
    }
    return false;
  }
};

// Draws the pixels of `t` that lie in `tile`; with a filter, only the spans it lets through.
void RasterizeTriangleInTile(const DrawContext& context, const TriangleSetup& t, const TileRect& tile,
                             SpanBuffers& buffers, const SpanFilter* filter = nullptr);

}  // namespace d3d
