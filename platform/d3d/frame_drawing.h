// Filling in a recorded frame: the render threads take its tiles one after another, each tile
// whole, until none is left.
#pragma once

#include "platform/d3d/raster_state.h"
#include "platform/d3d/recorded_frame.h"
#include "platform/d3d/render_workers.h"

namespace d3d {

// Draws every tile of `frame` (whose draws already point at the targets) into `color` and `depth`.
void DrawRecordedFrame(const RecordedFrame& frame, const ColorTarget& color, const DepthTarget& depth,
                       RenderWorkers& workers);

// Draws one tile's clears and triangles in their order.
void DrawTile(const RecordedFrame& frame, const ColorTarget& color, const DepthTarget& depth, int tile,
              SpanBuffers& buffers);

}  // namespace d3d
