// The small draws of a frame, kept until their triangles are wanted: a frame of many small meshes
// (a few dozen triangles each) would otherwise run their vertex and set-up stages one draw after
// another on the calling thread, too little work each to share out. Kept together, they run on
// every render thread at once, each thread taking whole draws; their triangles still reach the
// tiles in call order, so the picture is the one that setting each draw up at once would give.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d/clip_stage.h"
#include "platform/d3d/recorded_frame.h"
#include "platform/d3d/render_workers.h"
#include "platform/d3d/vertex_stage.h"

namespace d3d {

class PendingDraws {
 public:
  explicit PendingDraws(int threads);

  bool Empty() const { return draws_.empty(); }
  // Keeps draw `draw` (RecordedFrame::AddDraw) with copies of its vertices and of its indices
  // (null: the vertices themselves are the triangle list), `triangles` triangles in all.
  void Add(std::uint32_t draw, const VertexStageState& vertexState, const ClipStageState& clip,
           const D3DVERTEX* vertices, std::uint32_t vertexCount, const WORD* indices, std::uint32_t triangles);
  // Sets up every kept draw into `frame`'s lists (one per render thread), sorts their triangles
  // into its tiles in call order, and forgets them.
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
  struct ResolveJob;
  static void RunResolveJob(void* context, int thread, int threadCount);
  void SetUp(Draw& draw, std::vector<TriangleSetup>& out, std::vector<ClipVertex>& clipVertices) const;

  std::vector<Draw> draws_;
  std::vector<D3DVERTEX> vertices_;
  std::vector<WORD> indices_;
  std::vector<std::vector<ClipVertex>> clipVertices_;  // each render thread's
};

}  // namespace d3d
