// Where a colour-keyed texture's unkeyed texels lie, row by row: each row's first and last unkeyed
// column, and the union of those ranges over any run of rows in constant time (a table of the
// unions over runs of 1, 2, 4, ... rows). The rasterizer skips a sprite's clear margins by it.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace d3d {

// Columns first .. last of a texture (first > last: none).
struct ColumnRange {
  std::int16_t first = 0, last = -1;
  bool Empty() const { return first > last; }
};

class UnkeyedColumns {
 public:
  // `keyed` holds one flag per texel, row after row.
  void Build(const std::uint8_t* keyed, int width, int height);
  void Clear();
  bool Empty() const { return height_ == 0; }
  // The union over texel rows from .. to (inclusive; rows wrap around the texture's height).
  ColumnRange Rows(long long from, long long to) const {
    if (height_ == 0 || to < from) return {};
    if (to - from + 1 >= height_) return whole_;
    const int start = WrapRow(from), end = start + static_cast<int>(to - from);
    if (end < height_) return Run(start, end);
    return Union(Run(start, height_ - 1), Run(0, end - height_));
  }

  static ColumnRange Union(ColumnRange a, ColumnRange b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.first, b.first), std::max(a.last, b.last)};
  }

 private:
  int WrapRow(long long row) const {
    if ((height_ & (height_ - 1)) == 0) return static_cast<int>(row & (height_ - 1));
    return static_cast<int>(((row % height_) + height_) % height_);
  }
  ColumnRange Run(int first, int last) const {
    const int k = std::bit_width(static_cast<unsigned>(last - first + 1)) - 1;
    const ColumnRange* level = runs_.data() + static_cast<std::size_t>(k) * height_;
    return Union(level[first], level[last - (1 << k) + 1]);
  }

  int height_ = 0;
  ColumnRange whole_;
  std::vector<ColumnRange> runs_;  // runs_[k * height_ + r]: rows r .. r + 2^k - 1 (those that exist)
};

}  // namespace d3d
