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

// Appends the setups of the triangle (a, b, c) to `out` (none when culled or outside).
void ClipTriangle(const ClipStageState& state, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c,
                  std::vector<TriangleSetup>& out);

}  // namespace d3d
