// The kept small draws of a frame (see pending_draws.h).
#include "platform/d3d/pending_draws.h"

#include <algorithm>

#include "platform/d3d/spin_wait.h"

namespace d3d {
namespace {

// Room kept for the first frame's draws, so that the threads beside rarely stop for more.
constexpr std::size_t kFirstDraws = 256, kFirstVertices = 16384, kFirstIndices = 3 * 16384;

template <typename T>
void Reserve(std::vector<T>& v, std::size_t more, std::size_t first) {
  if (v.size() + more <= v.capacity()) return;
  v.reserve(std::max({2 * v.capacity(), v.size() + more, first}));
}

}  // namespace

PendingDraws::PendingDraws(int threads) : drawVertices_(static_cast<std::size_t>(threads)) {}

PendingDraws::~PendingDraws() { Settle(); }

void PendingDraws::Add(RecordedFrame& frame, RenderWorkers& workers, std::uint32_t draw,
                       const VertexStageState& vertexState, const ClipStageState& clip, const D3DVERTEX* vertices,
                       std::uint32_t vertexCount, const WORD* indices, std::uint32_t triangles) {
  if (draws_.empty()) frame_ = &frame;  // no thread beside reads it yet
  const std::size_t indexCount = indices ? 3 * static_cast<std::size_t>(triangles) : 0;
  MakeRoom(vertexCount, indexCount);
  draws_.push_back({draw, vertexState, clip, vertices_.size(), indices_.size(), vertexCount, triangles, indices != nullptr});
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  if (indices) indices_.insert(indices_.end(), indices, indices + indexCount);
  published_.store(draws_.size(), std::memory_order_release);
  StartBeside(workers);
}

// The threads beside read the kept draws while more are added: the storage must not move under them.
void PendingDraws::MakeRoom(std::size_t vertexCount, std::size_t indexCount) {
  if (draws_.size() < draws_.capacity() && vertices_.size() + vertexCount <= vertices_.capacity() &&
      indices_.size() + indexCount <= indices_.capacity())
    return;
  Settle();
  Reserve(draws_, 1, kFirstDraws);
  Reserve(vertices_, vertexCount, kFirstVertices);
  Reserve(indices_, indexCount, kFirstIndices);
}

void PendingDraws::StartBeside(RenderWorkers& workers) {
  if (workers.ThreadCount() < 2) return;
  if (beside_) {
    if (!left_.load(std::memory_order_acquire)) return;
    beside_->Wait();
  }
  left_.store(false, std::memory_order_relaxed);
  stop_.store(false, std::memory_order_relaxed);
  beside_ = &workers;
  workers.Start(RunBesideJob, this);
}

void PendingDraws::Settle() {
  if (!beside_) return;
  stop_.store(true, std::memory_order_release);
  beside_->Wait();
  beside_ = nullptr;
}

std::size_t PendingDraws::Claim() {
  std::size_t i = next_.load(std::memory_order_relaxed);
  while (i < published_.load(std::memory_order_acquire)) {
    if (next_.compare_exchange_weak(i, i + 1, std::memory_order_acq_rel)) return i;
  }
  return kNone;
}

void PendingDraws::SetUp(std::size_t index, int thread) {
  // By the storage's address: the caller may be appending to the vectors meanwhile.
  Draw& draw = draws_.data()[index];
  std::vector<TriangleSetup>& out = frame_->List(thread);
  DrawVertices& vertices = drawVertices_[static_cast<std::size_t>(thread)];
  const WORD* indices = draw.indexed ? indices_.data() + draw.firstIndex : nullptr;
  ProcessDrawVertices(draw.vertexState, vertices_.data() + draw.firstVertex, draw.vertexCount, indices, draw.triangles,
                      vertices);
  draw.list = thread;
  draw.from = out.size();
  ClipTriangles(draw.clip, vertices.clip.data(), vertices.codes.data(), indices, 0, draw.triangles, out);
  draw.to = out.size();
}

// Beside the caller: takes each draw as it is kept, until told to stop or none came for a while
// (SpinUntil's time).
void PendingDraws::RunBesideJob(void* context, int thread, int) {
  auto& self = *static_cast<PendingDraws*>(context);
  auto stopOrDraw = [&self] {
    return self.stop_.load(std::memory_order_acquire) ||
           self.next_.load(std::memory_order_relaxed) < self.published_.load(std::memory_order_acquire);
  };
  while (SpinUntil(stopOrDraw)) {
    // Told to stop, it leaves the draws still kept to be shared out.
    if (self.stop_.load(std::memory_order_acquire)) return;
    if (std::size_t i = self.Claim(); i != kNone) self.SetUp(i, thread);
  }
  self.left_.store(true, std::memory_order_release);
}

// The threads take the draws one by one as they come for them: their sizes differ widely.
void PendingDraws::RunResolveJob(void* context, int thread, int) {
  auto& self = *static_cast<PendingDraws*>(context);
  for (std::size_t i = self.Claim(); i != kNone; i = self.Claim()) self.SetUp(i, thread);
}

void PendingDraws::Resolve(RecordedFrame& frame, RenderWorkers& workers) {
  if (draws_.empty()) return;
  Settle();
  frame_ = &frame;
  const std::size_t left = draws_.size() - next_.load(std::memory_order_relaxed);
  if (left > 1) workers.Run(RunResolveJob, this);
  else if (left == 1) SetUp(Claim(), 0);
  for (const Draw& draw : draws_) frame.AddTriangles(draw.draw, draw.list, draw.from, draw.to);
  draws_.clear();
  vertices_.clear();
  indices_.clear();
  published_.store(0, std::memory_order_relaxed);
  next_.store(0, std::memory_order_relaxed);
}

}  // namespace d3d
