// Pictures of the demo's window (grabbed from the X server, read from captured PNGs or from the
// embedded bitmaps) and the measures the end-to-end tests take of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/bitmap.h"

namespace e2e {

struct Rect {
  int x, y, width, height;
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

// 0x00RRGGBB pixels, row by row; empty when the picture could not be taken.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;

  bool Empty() const { return rgb.empty(); }
  std::uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

Picture FromBitmap(const gdi::Bitmap& bitmap);
Picture FromPng(const std::string& path);
void WritePng(const Picture& picture, const std::string& path);
// The RT_BITMAP or "IMAGE" BMP resource of the demo; throws when it is missing.
Picture DemoBitmap(std::string_view type, std::string_view name);

// Pixels of `colour` inside `area`.
std::size_t CountColour(const Picture& picture, const Rect& area, std::uint32_t colour);

// Of the pixels of `part` that are not its colour key, the fraction that `picture` shows
// unchanged at offset (left, top), counting only points where `visible` holds.
template <typename Visible>
double MatchFraction(const Picture& picture, const Picture& part, std::uint32_t key, int left, int top, Visible visible) {
  std::size_t compared = 0, equal = 0;
  for (int y = 0; y < part.height; ++y)
    for (int x = 0; x < part.width; ++x) {
      const int px = left + x, py = top + y;
      if (part.At(x, y) == key || px < 0 || py < 0 || px >= picture.width || py >= picture.height || !visible(px, py))
        continue;
      ++compared;
      equal += picture.At(px, py) == part.At(x, y) ? 1 : 0;
    }
  return compared == 0 ? 0.0 : static_cast<double>(equal) / static_cast<double>(compared);
}

// The text rows of a band: one hash per pixel row that holds at least three pixels of `colour`,
// taken over the pattern of those pixels across the row. A wave that only moves lines up and down
// keeps the set; showing other lines of the text replaces it.
using RowSet = std::set<std::size_t>;
RowSet TextRows(const Picture& picture, const Rect& band, std::uint32_t colour);
// The fraction of `later`'s rows that `earlier` holds too (0 when `later` has none).
double Overlap(const RowSet& earlier, const RowSet& later);

// Per pixel row of `band`, the number of pixels of `colour`: where the text's lines stand.
std::vector<int> RowProfile(const Picture& picture, const Rect& band, std::uint32_t colour);

}  // namespace e2e
