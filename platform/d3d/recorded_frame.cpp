// Recording and binning of a frame's drawing (see recorded_frame.h).
#include "platform/d3d/recorded_frame.h"

#include <algorithm>

namespace d3d {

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
  int x0 = (tile % columns_) * tileWidth_, y0 = (tile / columns_) * kTileHeight;
  return {x0, y0, std::min(x0 + tileWidth_, width_), std::min(y0 + kTileHeight, height_)};
}

void RecordedFrame::AddToTiles(const TileItem& item, int minX, int minY, int maxX, int maxY) {
  minX = std::max(minX, 0), minY = std::max(minY, 0);
  maxX = std::min(maxX, width_ - 1), maxY = std::min(maxY, height_ - 1);
  if (minX > maxX || minY > maxY) return;
  // A clear costs a fraction of what a triangle's pixel does.
  const int costShift = item.triangle == kClearItem ? 3 : 0;
  for (int row = minY / kTileHeight; row <= maxY / kTileHeight; ++row) {
    const int rows = std::min(maxY, row * kTileHeight + kTileHeight - 1) - std::max(minY, row * kTileHeight) + 1;
    for (int column = minX / tileWidth_; column <= maxX / tileWidth_; ++column) {
      const int columns = std::min(maxX, column * tileWidth_ + tileWidth_ - 1) - std::max(minX, column * tileWidth_) + 1;
      const auto tile = static_cast<std::size_t>(row * columns_ + column);
      bins_[tile].push_back(item);
      costs_[tile] += (std::int64_t{rows} * columns >> costShift) + 1;
    }
  }
}

void RecordedFrame::AddClear(const ClearCommand& clear) {
  auto index = static_cast<std::uint32_t>(clears_.size());
  clears_.push_back(clear);
  AddToTiles({index, kClearItem}, clear.rect.x1, clear.rect.y1, clear.rect.x2 - 1, clear.rect.y2 - 1);
}

std::uint32_t RecordedFrame::AddDraw(const DrawContext& context) {
  contexts_.push_back(context);
  return static_cast<std::uint32_t>(contexts_.size() - 1);
}

void RecordedFrame::AddTriangles(std::uint32_t draw, int list, std::size_t from, std::size_t to) {
  const std::vector<TriangleSetup>& setups = lists_[static_cast<std::size_t>(list)];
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
    context.depth.bits = depth.bits;
    context.depth.pitch = depth.pitch;
  }
}

void RecordedFrame::Reset() {
  for (auto& bin : bins_) bin.clear();
  std::fill(costs_.begin(), costs_.end(), 0);
  contexts_.clear();
  clears_.clear();
  for (auto& list : lists_) list.clear();
}

}  // namespace d3d
