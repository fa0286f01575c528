// Mesh generators of the procedural objects: counts of each shape and the vertex and index writers
// for the six axis-aligned planes, the box built from them, the ellipsoid and the closed tube.
#pragma once

#include <cstdint>
#include <vector>

#include "wdx/common/dx_math.h"

namespace wdx {

enum TWDirectObjectType : int {
  dxotCube,
  dxotPlaneXY,
  dxotPlaneXZ,
  dxotPlaneZY,
  dxotPlaneXY2,
  dxotPlaneXZ2,
  dxotPlaneZY2,
  dxotEllipse,
  dxotTube,
  dxotUserDefined
};

// What a generator needs of the object: centre, half-extents, segment counts (each >= 1) and the
// texture coordinate range of one face.
struct ShapeParams {
  D3DVECTOR position;
  D3DVECTOR size{1, 1, 1};
  int segmentsX = 1, segmentsY = 1, segmentsZ = 1;
  float textureFactor = 1;
};

// Counts of a generated shape (not dxotUserDefined). Computed in 64 bits so that huge segment
// counts are reported instead of overflowing.
std::int64_t ShapeTriangleCount(TWDirectObjectType type, const ShapeParams& p);
std::int64_t ShapeIndexedVertexCount(TWDirectObjectType type, const ShapeParams& p);

// Destination arrays with the running vertex and index counters of one build. The arrays are sized
// by the caller from the counts above; Indices stays empty when not indexed.
struct MeshWriter {
  std::vector<TD3DVertex>& vertices;
  std::vector<std::uint16_t>& indices;
  bool indexed;
  std::size_t vertexCount = 0;
  std::size_t indexCount = 0;
  // Grid or ring vertices of the shape being written; kept to be reused by the next build.
  std::vector<TD3DVertex>& scratch;
};

// Generates one of the generated shapes into the writer.
void GenerateShape(TWDirectObjectType type, const ShapeParams& p, MeshWriter& out);

}  // namespace wdx
