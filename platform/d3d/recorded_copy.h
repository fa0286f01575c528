// A copy of pixels onto the render target that joined the device's recording (DirectDraw's blits
// onto a target that is owed drawing): it is made tile by tile in its turn after the draws, and
// the target columns it covers need none of the earlier draws' colours.
#pragma once

#include <span>

#include "platform/d3d/pipeline_types.h"
#include "platform/d3d/raster_state.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/pixel_codec.h"

namespace d3d {

struct RecordedCopy {
  gdi::PixelBuffer source;
  const gdi::PixelCodec* sourceCodec = nullptr;
  const gdi::PixelCodec* targetCodec = nullptr;
  win::RECT to{}, from{};  // the same size; `to` may reach past the target
  gdi::CopyOptions options;
};

// Visible columns lo .. hi - 1 of a target row: those that no later copy writes over.
struct VisibleColumns {
  int lo = 0, hi = 0;
};

// Makes the part of the copy that lands in the tile's rows.
void CopyWithin(const RecordedCopy& copy, const ColorTarget& target, const TileRect& tile);

// Narrows the visible columns of every row the copy writes: a row's columns from either end up to
// the first pixel the copy leaves alone (a keyed source pixel) are covered. Sources of other than
// 32 bits cover nothing here.
void HideUnderCopy(const RecordedCopy& copy, std::span<VisibleColumns> visible);

}  // namespace d3d
