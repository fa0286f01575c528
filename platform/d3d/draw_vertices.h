// A draw's vertices through the vertex stage, lit only where a triangle in view uses them: most of
// a scene's triangles lie outside the view, and lighting is the dearest part of the stage.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d/d3dtypes.h"
#include "platform/d3d/pipeline_types.h"
#include "platform/d3d/vertex_stage.h"

namespace d3d {

// Storage reused from draw to draw: the vertices, their out-codes (OutCode) and which ones to light.
struct DrawVertices {
  std::vector<ClipVertex> clip;
  std::vector<std::uint8_t> codes, wanted;

  // Room for `count` vertices, none of them wanted yet.
  void Prepare(std::size_t count);
};

// The vertex stage of a draw whose triangles are `indices` taken in threes (null: the vertices
// themselves in threes): every vertex placed with its out-code, and lit as ProcessVertices lights
// it when a triangle that ClipTriangle may draw uses it. The others stay unlit; no triangle that
// is drawn reads them.
void ProcessDrawVertices(const VertexStageState& state, const D3DVERTEX* in, std::uint32_t count, const std::uint16_t* indices,
                         std::uint32_t triangles, DrawVertices& out);

}  // namespace d3d
