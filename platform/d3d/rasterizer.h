// The rasterizer: fills a prepared triangle span by span, within one tile of the target at a time
// (recorded_frame.h), so that whichever thread draws a tile, every pixel sees the triangles in
// the order they were drawn.
#pragma once

#include "platform/d3d/pipeline_types.h"
#include "platform/d3d/span_stages.h"

namespace d3d {

// Tiles are at most this many rows high.
constexpr int kMaxTileRows = 64;

// Draws the pixels of `t` that lie in `tile`.
void RasterizeTriangleInTile(const DrawContext& context, const TriangleSetup& t, const TileRect& tile,
                             SpanBuffers& buffers);

}  // namespace d3d
