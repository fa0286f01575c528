// Recording and binning of a frame's drawing (see recorded_frame.h).
#include "platform/d3d/recorded_frame.h"

#include <algorithm>

namespace d3d {

// Bins clears, triangles and copies as they are recorded, adding up an estimated cost per tile.
// Bin entries hold only indices, while the contexts, clears, copies and triangle setups stay in
// shared arrays until Reset. AddDraw yields the number that AddTriangles takes, and the setups
// must be in their list by then. HideUnderCopies judges the draws after the last clear, so it
// belongs after the last copy.
RecordedFrame::RecordedFrame(int width, int height, int lists)
    : width_(width),
      height_(height),
      columns_((std::max(width, 1) + kMaxTileWidth - 1) / kMaxTileWidth),
      rows_((std::max(height, 1) + kTileHeight - 1) / kTileHeight),
      tileWidth_((std::max(width, 1) + columns_ - 1) / columns_),
      bins_(static_cast<std::size_t>(columns_ * rows_)),
      costs_(bins_.size()),
      lists_(static_cast<std::size_t>(std::clamp(lists, 1, kMaxLists))) {}

TileRect RecordedFrame::Tile(int tile) const {
  // Tiles count along each row first. A 1920 x 1080 target has 2 columns of 960 and 17 rows; the
  // last row starts at 1024 and is cut off at 1080.
  int x0 = (tile % columns_) * tileWidth_, y0 = (tile / columns_) * kTileHeight;
  return {x0, y0, std::min(x0 + tileWidth_, width_), std::min(y0 + kTileHeight, height_)};
}

void RecordedFrame::AddToTiles(const TileItem& item, int minX, int minY, int maxX, int maxY) {
  minX = std::max(minX, 0), minY = std::max(minY, 0);
  maxX = std::min(maxX, width_ - 1), maxY = std::min(maxY, height_ - 1);
  // Also drops empty rectangles, whose inclusive end lies before their start.
  if (minX > maxX || minY > maxY) return;
  // A clear or copy costs a fraction of what a triangle's pixel does.
  const int costShift = item.triangle >= kCopyItem ? 3 : 0;
  for (int row = minY / kTileHeight; row <= maxY / kTileHeight; ++row) {
    const int rows = std::min(maxY, row * kTileHeight + kTileHeight - 1) - std::max(minY, row * kTileHeight) + 1;
    for (int column = minX / tileWidth_; column <= maxX / tileWidth_; ++column) {
      const int columns = std::min(maxX, column * tileWidth_ + tileWidth_ - 1) - std::max(minX, column * tileWidth_) + 1;
      const auto tile = static_cast<std::size_t>(row * columns_ + column);
      bins_[tile].push_back(item);
      // A clear of a whole 960 x 64 tile adds 61440 / 8 + 1 = 7681. The 1 keeps small items from
      // counting as free.
      costs_[tile] += (std::int64_t{rows} * columns >> costShift) + 1;
    }
  }
}

void RecordedFrame::AddClear(const ClearCommand& clear) {
  auto index = static_cast<std::uint32_t>(clears_.size());
  clears_.push_back(clear);
  // Even a clear of part of the target rules out hiding for all earlier draws.
  firstHidable_ = static_cast<std::uint32_t>(contexts_.size());
  AddToTiles({index, kClearItem}, clear.rect.x1, clear.rect.y1, clear.rect.x2 - 1, clear.rect.y2 - 1);
}

void RecordedFrame::AddCopy(const RecordedCopy& copy) {
  auto index = static_cast<std::uint32_t>(copies_.size());
  copies_.push_back(copy);
  AddToTiles({index, kCopyItem}, copy.to.left, copy.to.top, copy.to.right - 1, copy.to.bottom - 1);
}

namespace {

// Whether a draw's depth after it and its neighbours is the nearest of theirs, in whatever order they come.
bool KeepsNearerDepth(const PixelState& state) {
  if (!state.depthWrite) return true;
  // Without a test the last write wins, so order would matter. kNever qualifies because it lets no
  // pixel write.
  return state.depthTest &&
         (state.depthFunc == Compare::kLess || state.depthFunc == Compare::kLessEqual || state.depthFunc == Compare::kNever);
}

}  // namespace

bool RecordedFrame::HideUnderCopies(CoveredEnds& covered) {
  visible_.clear();
  if (copies_.empty() || firstHidable_ >= contexts_.size()) return false;
  for (std::size_t d = firstHidable_; d < contexts_.size(); ++d) {
    const DrawContext& context = contexts_[d];
    // A single order-dependent draw turns hiding off for the whole frame.
    if (context.depth.bytesPerPixel != 0 && !KeepsNearerDepth(context.state)) return false;
  }
  visible_.assign(static_cast<std::size_t>(height_), VisibleColumns{0, width_});
  // Copies of a small share of the target cover too little to pay for the look at their pixels.
  const std::int64_t worthwhile = std::int64_t{width_} * height_ / 16;
  for (const RecordedCopy& copy : copies_) {
    const std::int64_t area = std::int64_t{copy.to.right - copy.to.left} * (copy.to.bottom - copy.to.top);
    // At 1920 x 1080 the threshold is 129600 pixels, which a 480 x 270 copy just meets.
    if (area >= worthwhile) HideUnderCopy(copy, visible_, covered);
  }
  const bool hides =
      std::any_of(visible_.begin(), visible_.end(), [this](const VisibleColumns& r) { return r.lo > 0 || r.hi < width_; });
  if (!hides) visible_.clear();
  return hides;
}

bool RecordedFrame::HidableDepthWrites() const {
  for (std::size_t d = firstHidable_; d < contexts_.size(); ++d) {
    const DrawContext& context = contexts_[d];
    if (context.depth.bytesPerPixel != 0 && context.state.depthWrite) return true;
  }
  return false;
}

std::uint32_t RecordedFrame::AddDraw(const DrawContext& context) {
  contexts_.push_back(context);
  return static_cast<std::uint32_t>(contexts_.size() - 1);
}

// The bins are shared by all lists, so calls must not overlap, and they must come in draw order
// even if the setups were made in parallel.
void RecordedFrame::AddTriangles(std::uint32_t draw, int list, std::size_t from, std::size_t to) {
  const std::vector<TriangleSetup>& setups = lists_[static_cast<std::size_t>(list)].setups;
  // Position 5 of list 2 becomes 0x20000005.
  const std::uint32_t base = static_cast<std::uint32_t>(list) << kPositionBits;
  for (std::size_t i = from; i < to; ++i) {
    const TriangleSetup& t = setups[i];
    AddToTiles({draw, base | static_cast<std::uint32_t>(i)}, t.minX, t.minY, t.maxX, t.maxY);
  }
}

void RecordedFrame::SetTargets(const ColorTarget& color, const DepthTarget& depth) {
  color_ = color;
  depth_ = depth;
  for (DrawContext& context : contexts_) {
    context.color = color;
    // Only the address and pitch change: bytesPerPixel stays as recorded, so a draw without depth
    // remains one.
    context.depth.bits = depth.bits;
    context.depth.pitch = depth.pitch;
  }
}

void RecordedFrame::Reset() {
  // Emptying each bin rather than bins_ keeps one per tile, along with its capacity.
  for (auto& bin : bins_) bin.clear();
  std::fill(costs_.begin(), costs_.end(), 0);
  contexts_.clear();
  clears_.clear();
  copies_.clear();
  firstHidable_ = 0;
  visible_.clear();
  for (auto& list : lists_) list.setups.clear();
}

}  // namespace d3d
