// A copy of pixels onto the render target that joined the device's recording (DirectDraw's blits
// onto a target that is owed drawing): it is made tile by tile in its turn after the draws, and
// the target columns it covers need none of the earlier draws' colours.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/d3d/pipeline_types.h"
#include "platform/d3d/raster_state.h"
#include "platform/ddraw/surface.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/pixel_codec.h"

namespace d3d {

struct RecordedCopy {
  win::ComPtr<ddraw::Surface> sourceSurface;
  std::uint64_t sourceVersion = 0;  // its content version when copied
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

// The source pixels of each row of a copy that it writes, from the row's left end and from its
// right end, remembered for the few sources last asked about: a frame's painted overlay is the
// same from one frame to the next.
class CoveredEnds {
 public:
  struct Row {
    int left = 0, right = 0;
  };
  // The rows of copy.from; sources of other than 32 bits give none.
  const std::vector<Row>& Of(const RecordedCopy& copy);

 private:
  struct Entry {
    win::ComPtr<ddraw::Surface> surface;  // held, so that no other surface comes to its address
    std::uint64_t version = 0;
    win::RECT from{};
    bool keyed = false;
    std::uint32_t key = 0;
    std::vector<Row> rows;
  };
  static constexpr std::size_t kRemembered = 4;
  std::vector<Entry> entries_;  // the latest last
};

// Narrows the visible columns of every row the copy writes: a row's columns from either end up to
// the first pixel the copy leaves alone (a keyed source pixel) are covered.
void HideUnderCopy(const RecordedCopy& copy, std::span<VisibleColumns> visible, CoveredEnds& ends);

}  // namespace d3d
