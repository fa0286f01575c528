// The kept small draws of a frame (see pending_draws.h).
#include "platform/d3d/pending_draws.h"

#include <atomic>

namespace d3d {

PendingDraws::PendingDraws(int threads) : clipVertices_(static_cast<std::size_t>(threads)) {}

void PendingDraws::Add(std::uint32_t draw, const VertexStageState& vertexState, const ClipStageState& clip,
                       const D3DVERTEX* vertices, std::uint32_t vertexCount, const WORD* indices,
                       std::uint32_t triangles) {
  draws_.push_back({draw, vertexState, clip, vertices_.size(), indices_.size(), vertexCount, triangles, indices != nullptr});
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  if (indices) indices_.insert(indices_.end(), indices, indices + 3 * static_cast<std::size_t>(triangles));
}

void PendingDraws::SetUp(Draw& draw, std::vector<TriangleSetup>& out, std::vector<ClipVertex>& clipVertices) const {
  if (clipVertices.size() < draw.vertexCount) clipVertices.resize(draw.vertexCount);
  ProcessVertices(draw.vertexState, vertices_.data() + draw.firstVertex, static_cast<int>(draw.vertexCount),
                  clipVertices.data());
  const WORD* indices = draw.indexed ? indices_.data() + draw.firstIndex : nullptr;
  const ClipVertex* v = clipVertices.data();
  draw.from = out.size();
  for (std::uint32_t i = 0; i < 3 * draw.triangles; i += 3) {
    std::uint32_t a = indices ? indices[i] : i, b = indices ? indices[i + 1] : i + 1, c = indices ? indices[i + 2] : i + 2;
    ClipTriangle(draw.clip, v[a], v[b], v[c], out);
  }
  draw.to = out.size();
}

struct PendingDraws::ResolveJob {
  PendingDraws* draws;
  RecordedFrame* frame;
  std::atomic<std::size_t> next{0};
};

// The threads take the draws one by one as they come for them: their sizes differ widely.
void PendingDraws::RunResolveJob(void* context, int thread, int) {
  auto& job = *static_cast<ResolveJob*>(context);
  PendingDraws& self = *job.draws;
  std::vector<TriangleSetup>& out = job.frame->List(thread);
  std::vector<ClipVertex>& clipVertices = self.clipVertices_[static_cast<std::size_t>(thread)];
  for (std::size_t i = job.next.fetch_add(1, std::memory_order_relaxed); i < self.draws_.size();
       i = job.next.fetch_add(1, std::memory_order_relaxed)) {
    Draw& draw = self.draws_[i];
    draw.list = thread;
    self.SetUp(draw, out, clipVertices);
  }
}

void PendingDraws::Resolve(RecordedFrame& frame, RenderWorkers& workers) {
  if (draws_.empty()) return;
  ResolveJob job{this, &frame};
  if (draws_.size() > 1) workers.Run(RunResolveJob, &job);
  else RunResolveJob(&job, 0, 1);
  for (const Draw& draw : draws_) frame.AddTriangles(draw.draw, draw.list, draw.from, draw.to);
  draws_.clear();
  vertices_.clear();
  indices_.clear();
}

}  // namespace d3d
