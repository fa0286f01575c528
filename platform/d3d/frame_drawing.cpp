// The tile loop of a recorded frame (see frame_drawing.h).
#include "platform/d3d/frame_drawing.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace d3d {
namespace {

struct FrameJob {
  const RecordedFrame* frame;
  std::vector<int> order;
  std::atomic<std::size_t> next{0};
};

// Tiles cost very different amounts (sky against a tree), so they are handed out as the threads
// come for them, the costliest first: the threads then finish close together, the cheap tiles at
// the end filling the gaps.
void RunFrameJob(void* context, int, int) {
  auto& job = *static_cast<FrameJob*>(context);
  SpanBuffers buffers{};
  for (std::size_t i = job.next.fetch_add(1, std::memory_order_relaxed); i < job.order.size();
       i = job.next.fetch_add(1, std::memory_order_relaxed))
    DrawTile(*job.frame, job.order[i], buffers);
}

void PrefetchTriangle(const TriangleSetup& t) {
  const char* bytes = reinterpret_cast<const char*>(&t);
  for (std::size_t offset = 0; offset < sizeof(TriangleSetup); offset += 64) __builtin_prefetch(bytes + offset);
}

}  // namespace

void DrawTile(const RecordedFrame& frame, int tile, SpanBuffers& buffers) {
  const TileRect rect = frame.Tile(tile);
  const D3DRECT within{rect.x0, rect.y0, rect.x1, rect.y1};
  const std::span<const TileItem> items = frame.Items(tile);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const TileItem& item = items[i];
    if (item.triangle == kClearItem) {
      ClearWithin(frame.Color(), frame.Depth(), frame.Clear(item.index), within);
      continue;
    }
    // The setups lie in call order, not tile order: the next one is fetched while this one is drawn.
    if (i + 1 < items.size() && items[i + 1].triangle != kClearItem) PrefetchTriangle(frame.Triangle(items[i + 1].triangle));
    RasterizeTriangleInTile(frame.Context(item.index), frame.Triangle(item.triangle), rect, buffers);
  }
}

void DrawRecordedFrame(const RecordedFrame& frame, RenderWorkers& workers) {
  FrameJob job{&frame, std::vector<int>(static_cast<std::size_t>(frame.TileCount()))};
  for (std::size_t i = 0; i < job.order.size(); ++i) job.order[i] = static_cast<int>(i);
  std::stable_sort(job.order.begin(), job.order.end(), [&frame](int a, int b) { return frame.Cost(a) > frame.Cost(b); });
  workers.Run(RunFrameJob, &job);
}

}  // namespace d3d
