// The table of unkeyed column ranges (see unkeyed_columns.h).
#include "platform/d3d/unkeyed_columns.h"

namespace d3d {
namespace {

// The scan from each end stops at the first zero flag, so keyed texels between two unkeyed ones
// stay inside the range: flags 1 0 1 0 1 give 1 .. 3.
ColumnRange RowRange(const std::uint8_t* row, int width) {
  int first = 0, last = width - 1;
  while (first <= last && row[first]) ++first;
  while (last >= first && row[last]) --last;
  if (first > last) return {};
  return {static_cast<std::int16_t>(first), static_cast<std::int16_t>(last)};
}

}  // namespace

void UnkeyedColumns::Build(const std::uint8_t* keyed, int width, int height) {
  height_ = height;
  // Height 5 gives three levels, for runs of 1, 2 and 4 rows.
  const int levels = std::bit_width(static_cast<unsigned>(height));
  runs_.assign(static_cast<std::size_t>(levels) * height, ColumnRange{});
  whole_ = {};
  for (int r = 0; r < height; ++r) {
    runs_[r] = RowRange(keyed + static_cast<std::size_t>(r) * width, width);
    whole_ = Union(whole_, runs_[r]);
  }
  for (int k = 1; k < levels; ++k) {
    const ColumnRange* below = runs_.data() + static_cast<std::size_t>(k - 1) * height;
    ColumnRange* level = runs_.data() + static_cast<std::size_t>(k) * height;
    const int half = 1 << (k - 1);
    // Near the bottom the second half would start past the last row, so the run keeps its first
    // half alone.
    for (int r = 0; r < height; ++r) level[r] = r + half < height ? Union(below[r], below[r + half]) : below[r];
  }
}

void UnkeyedColumns::Clear() {
  height_ = 0;
  runs_.clear();
}

}  // namespace d3d
