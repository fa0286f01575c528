// Where a colour-keyed texture's unkeyed texels lie, row by row: each row's first and last unkeyed
// column, and the union of those ranges over any run of rows in constant time (a table of the
// unions over runs of 1, 2, 4, ... rows). The rasterizer skips a sprite's clear margins by it.
#pragma once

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
  ColumnRange Rows(long long from, long long to) const;

 private:
  ColumnRange Run(int first, int last) const;

  int height_ = 0;
  ColumnRange whole_;
  std::vector<ColumnRange> runs_;  // runs_[k * height_ + r]: rows r .. r + 2^k - 1 (those that exist)
};

}  // namespace d3d
