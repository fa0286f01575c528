// Filling in a recorded frame: the render threads take its tiles one after another, each tile
// whole, until none is left; then they share the rows of the last ones (tile_sharing.h).
#pragma once

#include "platform/d3d/recorded_frame.h"
#include "platform/d3d/render_workers.h"
#include "platform/d3d/tile_sharing.h"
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

// Draws the clears, triangles and copies of a part of a tile in their order. With `shared`, whose
// Begin(part) came first, another thread may take over the lower rows on the way: `part` is then
// left with the rows drawn here.
void DrawTilePart(const RecordedFrame& frame, TilePart& part, SpanBuffers& buffers, FramePass pass = FramePass::kPicture,
                  SharedTilePart* shared = nullptr);

}  // namespace d3d
