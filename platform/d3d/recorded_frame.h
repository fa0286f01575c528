// The drawing a device has recorded but not yet filled in: clears and set-up triangles in call
// order, each triangle sorted into the screen tiles its box touches, and after them any copies
// onto the target (recorded_copy.h). Filling in goes tile by tile: a tile's colour and depth stay
// in the cache of the thread that draws it from the first clear to the last triangle, and the
// threads share out whole tiles instead of meeting after every draw. Every tile sees its clears,
// triangles and copies in call order, so the picture is the one that drawing each call at once
// would give, whatever thread draws which tile.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/d3d/pipeline_types.h"
#include "platform/d3d/rasterizer.h"
#include "platform/d3d/recorded_copy.h"
#include "platform/d3d/span_stages.h"
#include "platform/d3d/target_clear.h"

namespace d3d {

// Tiles are strips across the target, cut into even columns only where it is wider than
// kMaxTileWidth: a row's spans stay whole (cutting them costs more than the cache gains), and a
// strip of 32-bit colour and depth (at most 512 KB) sits in the second-level cache. Strips of 64
// rows rather than 32 start fewer triangles twice (each start of a triangle in a strip walks its
// edges afresh), and still give two threads enough strips to finish close together.
constexpr int kMaxTileWidth = 1024;
constexpr int kTileHeight = 64;
static_assert(kTileHeight <= kMaxTileRows, "the rasterizer walks a tile's rows in one go");

// One entry of a tile's list: the index of a draw and one of its triangles (see
// RecordedFrame::Triangle), or the index of a clear and kClearItem, or of a copy and kCopyItem.
struct TileItem {
  std::uint32_t index;
  std::uint32_t triangle;
};
constexpr std::uint32_t kClearItem = 0xFFFFFFFFu;
constexpr std::uint32_t kCopyItem = 0xFFFFFFFEu;

class RecordedFrame {
 public:
  // A frame over a target of width x height pixels, whose triangles are set up into `lists`
  // lists (one per setup thread, at most kMaxLists).
  RecordedFrame(int width, int height, int lists);
  static constexpr int kMaxLists = 16;

  bool Empty() const { return clears_.empty() && contexts_.empty() && copies_.empty(); }
  bool HasDraws() const { return !contexts_.empty(); }
  bool HasCopies() const { return !copies_.empty(); }

  void AddClear(const ClearCommand& clear);
  // A copy onto the target; nothing but copies may follow it.
  void AddCopy(const RecordedCopy& copy);
  const RecordedCopy& Copy(std::uint32_t index) const { return copies_[index]; }
  // A draw's context; its triangles follow with AddTriangles. Returns the draw's index.
  std::uint32_t AddDraw(const DrawContext& context);
  // Where the setup stage appends a frame's triangles; the lists grow through the frame.
  std::vector<TriangleSetup>& List(int list) { return lists_[static_cast<std::size_t>(list)].setups; }
  // Sorts the triangles of list `list` at positions from .. to - 1 into the tiles, for draw `draw`.
  void AddTriangles(std::uint32_t draw, int list, std::size_t from, std::size_t to);
  const TriangleSetup& Triangle(std::uint32_t triangle) const {
    return lists_[triangle >> kPositionBits].setups[triangle & kPositionMask];
  }

  int TileCount() const { return columns_ * rows_; }
  TileRect Tile(int tile) const;
  std::span<const TileItem> Items(int tile) const { return bins_[static_cast<std::size_t>(tile)]; }
  // A guess at what filling a tile costs: the pixels of its triangles' boxes within it.
  std::int64_t Cost(int tile) const { return costs_[static_cast<std::size_t>(tile)]; }
  const DrawContext& Context(std::uint32_t index) const { return contexts_[index]; }
  const ClearCommand& Clear(std::uint32_t index) const { return clears_[index]; }
  // Points the frame and every draw at the locked targets.
  void SetTargets(const ColorTarget& color, const DepthTarget& depth);

  // The draws after the last clear may leave out the pixels that the copies cover: their colours
  // are never seen. Their depth there is then owed (DrawOwedDepth) unless a clear comes first.
  // That split gives the depth of drawing it all at once only where it does not hang on the order
  // of the draws: where every such draw that writes depth keeps the nearer one (less, less or
  // equal). Returns whether any pixels are left out; Visible() then tells which are not.
  bool HideUnderCopies(CoveredEnds& covered);
  // The visible columns of each target row, or null when every pixel is drawn.
  const VisibleColumns* Visible() const { return visible_.empty() ? nullptr : visible_.data(); }
  bool Hidable(std::uint32_t draw) const { return draw >= firstHidable_; }
  // Whether a hidable draw writes depth, so that depth is owed where it left pixels out.
  bool HidableDepthWrites() const;
  const ColorTarget& Color() const { return color_; }
  const DepthTarget& Depth() const { return depth_; }

  // Forgets everything recorded; keeps the memory for the next frame.
  void Reset();

 private:
  void AddToTiles(const TileItem& item, int minX, int minY, int maxX, int maxY);

  // A triangle's number: its list in the top bits, its position below. A list would need more
  // memory than any machine has (2^28 setups of some 240 bytes) to reach the last position,
  // whose number in the last list is kClearItem.
  static constexpr int kPositionBits = 28;
  static constexpr std::uint32_t kPositionMask = (1u << kPositionBits) - 1;
  static_assert(kMaxLists <= 1 << (32 - kPositionBits), "every list has a number");

  int width_, height_;
  int columns_, rows_;
  int tileWidth_;
  std::vector<std::vector<TileItem>> bins_;
  std::vector<std::int64_t> costs_;
  std::vector<DrawContext> contexts_;
  std::vector<ClearCommand> clears_;
  std::vector<RecordedCopy> copies_;
  std::uint32_t firstHidable_ = 0;   // the first draw after the last clear
  std::vector<VisibleColumns> visible_;  // by row, once HideUnderCopies left pixels out
  // A setup thread's list, on cache lines of its own: the threads append to theirs side by side.
  struct alignas(64) SetupList {
    std::vector<TriangleSetup> setups;
  };
  std::vector<SetupList> lists_;  // the triangles, as the setup stage made them
  ColorTarget color_;
  DepthTarget depth_;
};

}  // namespace d3d
