// Filling in a recorded frame: the render threads take its tiles one after another, each tile
// whole, until none is left.
#pragma once

#include "platform/d3d/recorded_frame.h"
#include "platform/d3d/render_workers.h"
#include "platform/ddraw/pending_drawing.h"

namespace d3d {

// A copy out of the frame's colour target (`copy.from` in the target's coordinates), made tile
// by tile as each tile is drawn; then `made`, with the rectangle written in `written`.
struct FrameCopyOut {
  const ddraw::CopyOut& copy;
  bool made = false;
  win::RECT written{};
};

// Draws every tile of `frame` into the targets it was given (RecordedFrame::SetTargets), and makes
// the copy out, if any, as the tiles are done.
void DrawRecordedFrame(const RecordedFrame& frame, RenderWorkers& workers, FrameCopyOut* copyOut = nullptr);

// Draws the depth that `frame`'s drawing left out under its copies (RecordedFrame::HideUnderCopies),
// after it was drawn and before anything else reached its z-buffer. Its colour target receives
// colours nobody sees: it is a scratch buffer of the target's size.
void DrawOwedDepth(const RecordedFrame& frame, RenderWorkers& workers);

// What a pass over a tile draws: the frame as it shows, or only the depth owed under its copies.
enum class FramePass { kPicture, kOwedDepth };

// Draws one tile's clears, triangles and copies in their order.
void DrawTile(const RecordedFrame& frame, int tile, SpanBuffers& buffers, FramePass pass = FramePass::kPicture);

}  // namespace d3d
