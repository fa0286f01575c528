// The clip stage: flat shading, clipping of triangles against the view volume (near and far
// planes and the four sides, in homogeneous space), the perspective divide, the viewport mapping
// and back-face culling. What survives goes to triangle setup.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d/d3dtypes.h"
#include "platform/d3d/pipeline_types.h"
#include "platform/d3d/triangle_setup.h"

namespace d3d {

enum class CullMode : std::uint8_t { kNone, kClockwise, kCounterClockwise };

struct ClipStageState {
  D3DVIEWPORT7 viewport;
  Scissor scissor;
  CullMode cull = CullMode::kCounterClockwise;
  bool flatShade = false;
};

// The planes of the view volume a vertex lies outside of, one bit each (near, far, left, right,
// bottom, top). A triangle whose vertices share a bit lies wholly outside that plane.
unsigned OutCode(const ClipVertex& v);

// Appends the setups of the triangle (a, b, c) to `out` (none when culled or outside).
void ClipTriangle(const ClipStageState& state, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c,
                  std::vector<TriangleSetup>& out);
// The same with the vertices' out-codes already known.
void ClipTriangle(const ClipStageState& state, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c,
                  unsigned codeA, unsigned codeB, unsigned codeC, std::vector<TriangleSetup>& out);

// ClipTriangle for triangles first .. end - 1 of a draw, numbered as FlagVerticesInView numbers
// them, with their vertices' out-codes `codes`.
void ClipTriangles(const ClipStageState& state, const ClipVertex* vertices, const std::uint8_t* codes,
                   const std::uint16_t* indices, std::uint32_t first, std::uint32_t end, std::vector<TriangleSetup>& out);

// Flags in `wanted` the vertices of the triangles ClipTriangle may draw something of: those not
// wholly outside one plane by the vertices' out-codes `codes`. Triangle t has the vertices
// indices[3t], indices[3t + 1] and indices[3t + 2] (no indices: 3t, 3t + 1 and 3t + 2); flags
// of other vertices are left as they are.
void FlagVerticesInView(const std::uint8_t* codes, const std::uint16_t* indices, std::uint32_t triangles,
                        std::uint8_t* wanted);

}  // namespace d3d
