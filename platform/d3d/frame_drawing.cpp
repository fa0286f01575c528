// The tile loop of a recorded frame (see frame_drawing.h).
#include "platform/d3d/frame_drawing.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace d3d {
namespace {

struct FrameJob {
  const RecordedFrame* frame;
  FramePass pass;
  std::vector<int> order;
  std::atomic<std::size_t> next{0};
  const ddraw::CopyOut* copyOut = nullptr;
  std::vector<win::RECT> written;  // by the copy out, per thread
  std::vector<SharedTilePart> shared;  // per thread, when there are several
};

// The part of the copy out whose source lies in the tile, once the tile is drawn.
win::RECT CopyTileOut(const ddraw::CopyOut& copy, const TileRect& tile) {
  const win::LONG dx = copy.to.left - copy.from.left, dy = copy.to.top - copy.from.top;
  const win::RECT part = gdi::Intersect(copy.clip, win::RECT{tile.x0 + dx, tile.y0 + dy, tile.x1 + dx, tile.y1 + dy});
  if (gdi::IsEmpty(part)) return {};
  return gdi::CopyPixels(copy.target, copy.targetCodec, copy.to, part, gdi::PixelSource{copy.sourcePixels, copy.sourceCodec},
                         copy.from, copy.options);
}

// The smallest rectangle holding `a` and `b`, either of them possibly empty.
win::RECT Hull(const win::RECT& a, const win::RECT& b) {
  if (gdi::IsEmpty(a)) return b;
  if (gdi::IsEmpty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

win::RECT Hull(const std::vector<win::RECT>& rects) {
  win::RECT hull{};
  for (const win::RECT& r : rects) hull = Hull(hull, r);
  return hull;
}

TileRect PartRect(const RecordedFrame& frame, const TilePart& part) {
  TileRect rect = frame.Tile(part.tile);
  rect.y0 = part.y0;
  rect.y1 = part.y1;
  return rect;
}

// Draws `part` on thread `thread`, where the other threads may share it, then makes its copy out.
void DrawPart(FrameJob& job, TilePart part, int thread, SpanBuffers& buffers) {
  SharedTilePart* shared = job.shared.empty() ? nullptr : &job.shared[static_cast<std::size_t>(thread)];
  if (shared) shared->Begin(part);
  DrawTilePart(*job.frame, part, buffers, job.pass, shared);
  if (shared) shared->End();
  if (!job.copyOut) return;
  win::RECT& written = job.written[static_cast<std::size_t>(thread)];
  written = Hull(written, CopyTileOut(*job.copyOut, PartRect(*job.frame, part)));
}

// Tiles cost very different amounts (sky against a tree), so they are handed out as the threads
// come for them, the costliest first; a thread that finds none left shares the rows of those
// still being drawn. The threads then finish close together.
void RunFrameJob(void* context, int thread, int) {
  auto& job = *static_cast<FrameJob*>(context);
  SpanBuffers buffers{};
  for (std::size_t i = job.next.fetch_add(1, std::memory_order_relaxed); i < job.order.size();
       i = job.next.fetch_add(1, std::memory_order_relaxed)) {
    const int tile = job.order[i];
    const TileRect rect = job.frame->Tile(tile);
    DrawPart(job, TilePart{tile, rect.y0, rect.y1, 0}, thread, buffers);
  }
  if (job.shared.empty()) return;
  ShareOthersParts(job.shared, thread, [&](const TilePart& part) { DrawPart(job, part, thread, buffers); });
}

void PrefetchTriangle(const TriangleSetup& t) {
  const char* bytes = reinterpret_cast<const char*>(&t);
  for (std::size_t offset = 0; offset < sizeof(TriangleSetup); offset += 64) __builtin_prefetch(bytes + offset);
}

// Whether no column of the tile's rows is visible.
bool TileHidden(const VisibleColumns* visible, const TileRect& rect) {
  for (int y = rect.y0; y < rect.y1; ++y) {
    if (std::max(visible[y].lo, rect.x0) < std::min(visible[y].hi, rect.x1)) return false;
  }
  return true;
}

// Whether every column of the tile's rows is visible.
bool TileShown(const VisibleColumns* visible, const TileRect& rect) {
  for (int y = rect.y0; y < rect.y1; ++y) {
    if (visible[y].lo > rect.x0 || visible[y].hi < rect.x1) return false;
  }
  return true;
}

// A clear within the tile; where copies cover the target at the end, its colour is never seen.
void ClearTile(const RecordedFrame& frame, const ClearCommand& clear, const D3DRECT& within, const VisibleColumns* visible) {
  if (!visible || !clear.color) return ClearWithin(frame.Color(), frame.Depth(), clear, within);
  ClearCommand part = clear;
  part.color = false;
  if (clear.depth) ClearWithin(frame.Color(), frame.Depth(), part, within);
  part.color = true;
  part.depth = false;
  for (int y = within.y1; y < within.y2; ++y) {
    const D3DRECT row{std::max(within.x1, visible[y].lo), y, std::min(within.x2, visible[y].hi), y + 1};
    if (row.x1 < row.x2) ClearWithin(frame.Color(), frame.Depth(), part, row);
  }
}

// The share of a tile's pixels that its triangles draw, in 1/256.
std::int64_t VisibleShare(const VisibleColumns* visible, const TileRect& rect) {
  if (!visible) return 256;
  std::int64_t shown = 0;
  for (int y = rect.y0; y < rect.y1; ++y)
    shown += std::max(0, std::min(visible[y].hi, rect.x1) - std::max(visible[y].lo, rect.x0));
  return shown * 256 / std::max(1, (rect.x1 - rect.x0) * (rect.y1 - rect.y0));
}

void RunTiles(const RecordedFrame& frame, FramePass pass, RenderWorkers& workers, FrameCopyOut* copyOut = nullptr) {
  const auto tiles = static_cast<std::size_t>(frame.TileCount());
  const auto threads = static_cast<std::size_t>(workers.ThreadCount());
  FrameJob job{&frame, pass, std::vector<int>(tiles), {0}, copyOut ? &copyOut->copy : nullptr,
               std::vector<win::RECT>(copyOut ? threads : 0), std::vector<SharedTilePart>(threads > 1 ? threads : 0)};
  std::vector<std::int64_t> costs(job.order.size());
  for (std::size_t i = 0; i < job.order.size(); ++i) {
    job.order[i] = static_cast<int>(i);
    const std::int64_t share = VisibleShare(frame.Visible(), frame.Tile(static_cast<int>(i)));
    costs[i] = frame.Cost(static_cast<int>(i)) * (pass == FramePass::kPicture ? share : 256 - share);
  }
  std::stable_sort(job.order.begin(), job.order.end(), [&costs](int a, int b) { return costs[a] > costs[b]; });
  workers.Run(RunFrameJob, &job);
  if (!copyOut) return;
  copyOut->made = true;
  copyOut->written = Hull(job.written);
}

}  // namespace

void DrawTilePart(const RecordedFrame& frame, TilePart& part, SpanBuffers& buffers, FramePass pass,
                  SharedTilePart* shared) {
  TileRect rect = PartRect(frame, part);
  const std::span<const TileItem> items = frame.Items(part.tile);
  const VisibleColumns* visible = frame.Visible();
  const SpanFilter filter{visible, pass == FramePass::kPicture};
  // Whether the part's hidable triangles have nothing to draw in this pass. Found for its rows at
  // the start, it holds for the fewer it may keep.
  const bool idle = visible && (pass == FramePass::kPicture ? TileHidden(visible, rect) : TileShown(visible, rect));
  for (std::size_t i = part.firstItem; i < items.size(); ++i) {
    if (shared) {
      shared->OfferAt(i, part);
      rect.y1 = part.y1;
    }
    const TileItem& item = items[i];
    if (item.triangle == kClearItem) {
      if (pass == FramePass::kPicture)
        ClearTile(frame, frame.Clear(item.index), D3DRECT{rect.x0, rect.y0, rect.x1, rect.y1}, visible);
      continue;
    }
    if (item.triangle == kCopyItem) {
      if (pass == FramePass::kPicture) CopyWithin(frame.Copy(item.index), frame.Color(), rect);
      continue;
    }
    const bool hidable = visible && frame.Hidable(item.index);
    if (hidable ? idle : pass == FramePass::kOwedDepth) continue;
    // The setups lie in call order, not tile order: the next one is fetched while this one is drawn.
    if (i + 1 < items.size() && items[i + 1].triangle < kCopyItem) PrefetchTriangle(frame.Triangle(items[i + 1].triangle));
    RasterizeTriangleInTile(frame.Context(item.index), frame.Triangle(item.triangle), rect, buffers, hidable ? &filter : nullptr);
  }
}

void DrawRecordedFrame(const RecordedFrame& frame, RenderWorkers& workers, FrameCopyOut* copyOut) {
  RunTiles(frame, FramePass::kPicture, workers, copyOut);
}

void DrawOwedDepth(const RecordedFrame& frame, RenderWorkers& workers) { RunTiles(frame, FramePass::kOwedDepth, workers); }

}  // namespace d3d
