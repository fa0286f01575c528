// Copies within a recorded frame (see recorded_copy.h).
#include "platform/d3d/recorded_copy.h"

#include <algorithm>

namespace d3d {
namespace {

// Counts the unkeyed pixels at each end of a row, comparing only the codec's colour bits. With
// eight pixels and the key at columns 3 and 5 it gives left 3, right 2; with no keyed pixel, both
// are the full count.
CoveredEnds::Row CoveredEndsOf(const std::uint32_t* row, int count, const RecordedCopy& copy) {
  if (!copy.options.sourceKey) return {count, count};
  const std::uint32_t bits = copy.sourceCodec->ColorBits(), key = copy.options.keyValue & bits;
  int left = 0;
  while (left < count && (row[left] & bits) != key) ++left;
  if (left == count) return {count, count};
  // Needs no bound: the scan from the left stopped at a keyed pixel, so this one meets one too.
  int right = 0;
  while ((row[count - 1 - right] & bits) != key) ++right;
  return {left, right};
}

// Takes columns a .. b - 1 out of the row's visible columns where they cut off one of its ends.
void Cover(VisibleColumns& row, int a, int b) {
  // The visible columns stay one interval, so a cut strictly inside is dropped: from 0 .. 99,
  // taking 0 .. 29 leaves 30 .. 99, but taking 40 .. 59 changes nothing.
  if (a >= b) return;
  if (a <= row.lo && b >= row.hi) row.hi = row.lo;
  else if (a <= row.lo && b > row.lo) row.lo = b;
  else if (b >= row.hi && a < row.hi) row.hi = a;
}

}  // namespace

// Both rectangles go in whole and the tile serves only as the clip.
void CopyWithin(const RecordedCopy& copy, const ColorTarget& target, const TileRect& tile) {
  const gdi::PixelBuffer pixels{target.bits, target.pitch, target.width, target.height, copy.targetCodec->Format(), nullptr};
  const win::RECT clip{tile.x0, tile.y0, tile.x1, tile.y1};
  gdi::CopyPixels(pixels, *copy.targetCodec, copy.to, clip, {copy.source, *copy.sourceCodec}, copy.from, copy.options);
}

// The reference points into entries_, so it holds only until the next call, which may erase or
// move entries.
const std::vector<CoveredEnds::Row>& CoveredEnds::Of(const RecordedCopy& copy) {
  const bool keyed = copy.options.sourceKey;
  const std::uint32_t key = keyed ? copy.options.keyValue & copy.sourceCodec->ColorBits() : 0;
  for (Entry& e : entries_) {
    const bool same = e.surface == copy.sourceSurface && e.version == copy.sourceVersion && e.from == copy.from;
    if (same && e.keyed == keyed && e.key == key) return e.rows;
  }
  // A hit does not reorder the entries, so the one added first goes, however recently it was used.
  if (entries_.size() == kRemembered) entries_.erase(entries_.begin());
  Entry& entry = entries_.emplace_back(Entry{copy.sourceSurface, copy.sourceVersion, copy.from, keyed, key, {}});
  // The empty entry is remembered too, and HideUnderCopy then hides nothing.
  if (copy.sourceCodec->BytesPerPixel() != 4) return entry.rows;
  const int width = static_cast<int>(copy.from.right - copy.from.left);
  for (int y = copy.from.top; y < copy.from.bottom; ++y) {
    const std::uint8_t* bytes = copy.source.bits + static_cast<std::ptrdiff_t>(y) * copy.source.pitch;
    entry.rows.push_back(CoveredEndsOf(reinterpret_cast<const std::uint32_t*>(bytes) + copy.from.left, width, copy));
  }
  return entry.rows;
}

void HideUnderCopy(const RecordedCopy& copy, std::span<VisibleColumns> visible, CoveredEnds& covered) {
  const std::vector<CoveredEnds::Row>& rows = covered.Of(copy);
  if (rows.empty()) return;
  const int width = static_cast<int>(copy.from.right - copy.from.left);
  // A copy starting above the target skips its first rows: with to.top at -5, target row 0 reads
  // rows[5].
  const int top = std::max<int>(copy.to.top, 0), bottom = std::min<int>(copy.to.bottom, static_cast<int>(visible.size()));
  for (int y = top; y < bottom; ++y) {
    const CoveredEnds::Row ends = rows[static_cast<std::size_t>(y - copy.to.top)];
    VisibleColumns& columns = visible[static_cast<std::size_t>(y)];
    if (ends.left == width) {
      Cover(columns, static_cast<int>(copy.to.left), static_cast<int>(copy.to.right));
      continue;
    }
    Cover(columns, static_cast<int>(copy.to.left), static_cast<int>(copy.to.left) + ends.left);
    Cover(columns, static_cast<int>(copy.to.right) - ends.right, static_cast<int>(copy.to.right));
  }
}

}  // namespace d3d
