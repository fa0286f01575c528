// Row walking of the rasterizer (see rasterizer.h).
#include "platform/d3d/rasterizer.h"

#include <algorithm>
#include <utility>

#include "platform/d3d/depth_rows.h"
#include "platform/d3d/row_walker.h"

namespace d3d {
namespace {

// Pixels first .. last (from the triangle's minX, first <= last) of row y.
SpanPosition RowPosition(const TriangleSetup& t, int y, std::int64_t first, std::int64_t last) {
  SpanPosition row;
  row.x = t.minX + static_cast<int>(first);
  row.y = y;
  row.count = static_cast<int>(last - first) + 1;
  row.relX = static_cast<float>(row.x - t.minX);
  row.relY = static_cast<float>(y - t.minY);
  return row;
}

// A row's extent within the tile's columns left .. right; empty when first > last.
RowExtent WithinColumns(const RowExtent& extent, std::int64_t left, std::int64_t right) {
  return {std::max(extent.first, left), std::min(extent.last, right)};
}

// Whether a filter that draws only visible spans leaves out the whole row.
bool RowHidden(const SpanFilter* filter, const SpanPosition& row) {
  if (!filter || !filter->visible) return false;
  const VisibleColumns& r = filter->rows[row.y];
  return row.x >= r.hi || row.x + row.count <= r.lo;
}

void RasterizeRow(const DrawContext& context, const TriangleSetup& t, int y, const RowExtent& extent,
                  const SpanFilter* filter, SpanBuffers& buffers) {
  if (extent.first > extent.last) return;
  SpanPosition whole = RowPosition(t, y, extent.first, extent.last);
  if (RowHidden(filter, whole)) return;
  // A keyed sprite's clear margins leave the row before it is cut into spans.
  if (!NarrowToUnkeyedTexels(context, t, whole)) return;
  const int x0 = whole.x, x1 = whole.x + whole.count - 1;
  for (int x = x0; x <= x1; x += kSpanMax) {
    const int count = std::min(kSpanMax, x1 - x + 1);
    if (!filter || filter->Draws(y, x, count)) ShadeSpan(context, t, x, y, count, buffers);
  }
}

// Whether the depth test fails at every pixel of a row of a draw of the fused pass (a 16-bit
// buffer tested less-or-equal): the row's nearest depth lies beyond the farthest stored one. Its
// spans, trimmed by the key test, start their depth from their own first pixels, which moves
// each value by far less than a unit of the buffer while the plane stays within -2..2: one unit of
// margin covers that, and a plane beyond that range is not judged at all.
bool HiddenRow(const DrawContext& context, const TriangleSetup& t, const SpanPosition& row) {
  const AttributePlane& z = t.planes[kAttrZ];
  const float start = z.At(row.relX, row.relY), end = start + z.dx * static_cast<float>(row.count - 1);
  if (!(start >= -2.0f && start <= 2.0f && end >= -2.0f && end <= 2.0f)) return false;
  // The stored value of the nearer end: storing keeps the order of depths.
  const int nearest = static_cast<int>(std::clamp(std::min(start, end), 0.0f, 1.0f) * 65535.0f + 0.5f);
  if (nearest <= 1) return false;
  const auto* depth = reinterpret_cast<const std::uint16_t*>(context.depth.bits + static_cast<std::ptrdiff_t>(row.y) * context.depth.pitch);
  return !AnyDepthAtLeast(depth + row.x, row.count, nearest - 1);
}

// The spans of the fused pass, handed to the kernels many at once: a triangle's rows are mostly a
// single short span each, and the calls around each span cost as much as its pixels.
class FusedSpans {
 public:
  FusedSpans(const DrawContext& context, const TriangleSetup& t, const SpanFilter* filter, SpanBuffers& buffers)
      : context_(context), t_(t), filter_(filter), buffers_(buffers) {}

  void AddRow(const SpanPosition& row) {
    for (int x = row.x; x < row.x + row.count; x += kSpanMax) {
      const int n = std::min(kSpanMax, row.x + row.count - x);
      if (filter_ && !filter_->Draws(row.y, x, n)) continue;
      Add({x, row.y, n});
    }
  }

  // The row's pixels first .. last (counted from the triangle's minX, first <= last) of a
  // triangle drawn without a filter: the common case, kept free of what the rows of others need.
  void AddPlainRow(int y, int first, int last) {
    for (int x = first; x <= last; x += kSpanMax) Add({t_.minX + x, y, std::min(kSpanMax, last - x + 1)});
  }

  // Draws the spans still held.
  void Finish() {
    if (count_ > 0) ShadeFusedRows(context_, t_, spans_, std::exchange(count_, 0), buffers_);
  }

 private:
  void Add(const FusedRowSpan& span) {
    spans_[count_++] = span;
    if (count_ == kBatch) ShadeFusedRows(context_, t_, spans_, std::exchange(count_, 0), buffers_);
  }

  static constexpr int kBatch = 256;
  const DrawContext& context_;
  const TriangleSetup& t_;
  const SpanFilter* filter_;
  SpanBuffers& buffers_;
  FusedRowSpan spans_[kBatch];
  int count_ = 0;
};

// Calls `row` with every row of the triangle within the tile's columns that may show.
template <class Row>
void ForRowsShown(const DrawContext& context, const TriangleSetup& t, int first, int last, const RowExtent* extents,
                  std::int64_t left, std::int64_t right, const SpanFilter* filter, Row row) {
  for (int y = first; y <= last; ++y) {
    const RowExtent shown = WithinColumns(extents[y - first], left, right);
    if (shown.first > shown.last) continue;
    const SpanPosition position = RowPosition(t, y, shown.first, shown.last);
    if (RowHidden(filter, position)) continue;
    // A keyed sprite's hidden rows need no key test.
    if (context.state.colorKey && context.state.depthTest && HiddenRow(context, t, position)) continue;
    row(position);
  }
}

void RasterizeFusedRows(const DrawContext& context, const TriangleSetup& t, int first, int last, const RowExtent* extents,
                        std::int64_t left, std::int64_t right, const SpanFilter* filter, SpanBuffers& buffers) {
  FusedSpans spans(context, t, filter, buffers);
  if (!filter && !context.state.colorKey) {
    // Within the tile's columns, extents fit an int.
    for (int y = first; y <= last; ++y) {
      const RowExtent shown = WithinColumns(extents[y - first], left, right);
      if (shown.first <= shown.last) spans.AddPlainRow(y, static_cast<int>(shown.first), static_cast<int>(shown.last));
    }
    return spans.Finish();
  }
  if (!context.keysFromKernels) {
    ForRowsShown(context, t, first, last, extents, left, right, filter, [&spans](const SpanPosition& row) { spans.AddRow(row); });
    return spans.Finish();
  }
  // A keyed sprite's clear margins leave its rows, all of them at once, before they are cut into spans.
  SpanPosition rows[kMaxTileRows];
  int count = 0;
  ForRowsShown(context, t, first, last, extents, left, right, filter, [&](const SpanPosition& row) { rows[count++] = row; });
  count = NarrowRowsToUnkeyedTexels(context, t, rows, count);
  for (int r = 0; r < count; ++r) spans.AddRow(rows[r]);
  spans.Finish();
}

}  // namespace

void RasterizeTriangleInTile(const DrawContext& context, const TriangleSetup& t, const TileRect& tile,
                             SpanBuffers& buffers, const SpanFilter* filter) {
  const int first = std::max(t.minY, tile.y0);
  if (first > std::min(t.maxY, tile.y1 - 1)) return;
  if (filter && !filter->MayDraw(t.minX, t.maxX, first, std::min(t.maxY, tile.y1 - 1))) return;
  RowWalker walker(t, first);
  const int last = std::min(walker.LastRow(), tile.y1 - 1);
  if (last < first) return;
  RowExtent extents[kMaxTileRows];
  walker.Walk(last - first + 1, extents);
  buffers.ownedEnd = tile.x1;
  // The tile's columns, from the triangle's minX.
  const std::int64_t left = tile.x0 - t.minX, right = tile.x1 - 1 - t.minX;
  if (context.fused && context.kernels->drawFusedRows)
    return RasterizeFusedRows(context, t, first, last, extents, left, right, filter, buffers);
  for (int y = first; y <= last; ++y) RasterizeRow(context, t, y, WithinColumns(extents[y - first], left, right), filter, buffers);
}

}  // namespace d3d
