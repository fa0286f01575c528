// The small draws of a frame, kept until their triangles are wanted: a frame of many small meshes
// (a few dozen triangles each) would otherwise run their vertex and set-up stages one draw after
// another on the calling thread, too little work each to share out. The other render threads set
// them up as they come, while the calling thread goes on recording; whatever is left when the
// triangles are wanted runs on every render thread at once, each thread taking whole draws. Their
// triangles still reach the tiles in call order, so the picture is the one that setting each draw
// up at once would give.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/d3d/clip_stage.h"
#include "platform/d3d/draw_vertices.h"
#include "platform/d3d/recorded_frame.h"
#include "platform/d3d/render_workers.h"
#include "platform/d3d/vertex_stage.h"

namespace d3d {

class PendingDraws {
 public:
  explicit PendingDraws(int threads);
  ~PendingDraws();
  PendingDraws(const PendingDraws&) = delete;
  PendingDraws& operator=(const PendingDraws&) = delete;

  bool Empty() const { return draws_.empty(); }
  // Keeps draw `draw` (RecordedFrame::AddDraw) of `frame` with copies of its vertices and of its
  // indices (null: the vertices themselves are the triangle list), `triangles` triangles in all,
  // and has the other render threads of `workers` set it up beside the caller. Every draw kept
  // until the next Resolve belongs to the same frame.
  void Add(RecordedFrame& frame, RenderWorkers& workers, std::uint32_t draw, const VertexStageState& vertexState,
           const ClipStageState& clip, const D3DVERTEX* vertices, std::uint32_t vertexCount, const WORD* indices,
           std::uint32_t triangles);
  // Has the render threads stop setting up kept draws beside the caller, so that `workers` may
  // take other work; the draws stay kept.
  void Settle();
  // Sets up every kept draw not yet set up into `frame`'s lists (one per render thread), sorts
  // their triangles into its tiles in call order, and forgets them.
  void Resolve(RecordedFrame& frame, RenderWorkers& workers);

 private:
  struct Draw {
    std::uint32_t draw;
    VertexStageState vertexState;
    ClipStageState clip;
    std::size_t firstVertex, firstIndex;  // in vertices_ and indices_
    std::uint32_t vertexCount, triangles;
    bool indexed;
    // Where the set-up left its triangles: list `list` of the frame, positions from .. to - 1.
    int list = 0;
    std::size_t from = 0, to = 0;
  };
  static constexpr std::size_t kNone = ~std::size_t{0};

  static void RunBesideJob(void* context, int thread, int threadCount);
  static void RunResolveJob(void* context, int thread, int threadCount);
  // The next kept draw nobody took yet, or kNone.
  std::size_t Claim();
  void SetUp(std::size_t index, int thread);
  // Room for one more draw of so many vertices and indices without moving what the threads read.
  void MakeRoom(std::size_t vertexCount, std::size_t indexCount);
  void StartBeside(RenderWorkers& workers);

  std::vector<Draw> draws_;
  std::vector<D3DVERTEX> vertices_;
  std::vector<WORD> indices_;
  std::vector<DrawVertices> drawVertices_;  // each render thread's
  RecordedFrame* frame_ = nullptr;  // the kept draws' frame
  // The threads setting up beside the caller (null: none); they end when told to or when no
  // draw came for a while.
  RenderWorkers* beside_ = nullptr;
  std::atomic<std::size_t> published_{0};  // draws_ up to here may be set up
  std::atomic<std::size_t> next_{0};       // draws_ before here are taken
  std::atomic<bool> stop_{false};
  std::atomic<bool> left_{false};  // the threads beside found no draw for a while and ended
};

}  // namespace d3d
