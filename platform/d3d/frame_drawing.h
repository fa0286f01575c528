// Filling in a recorded frame: the render threads take its tiles one after another, each tile
// whole, until none is left.
#pragma once

#include "platform/d3d/recorded_frame.h"
#include "platform/d3d/render_workers.h"

namespace d3d {

// Draws every tile of `frame` into the targets it was given (RecordedFrame::SetTargets).
void DrawRecordedFrame(const RecordedFrame& frame, RenderWorkers& workers);

// Draws one tile's clears and triangles in their order.
void DrawTile(const RecordedFrame& frame, int tile, SpanBuffers& buffers);

}  // namespace d3d
