// The ground: one height-field mesh whose cells get finer towards the middle, where the camera
// looks; cells on the paths take the gravel material.
#include <cmath>

#include "tools/assetgen/graveyard_scene.h"

namespace assetgen {
namespace {

constexpr int kCells = 48;
constexpr float kExtent = 2000, kTexel = 180;

// Cell coordinate i (0..kCells) to scene units: about 30 units per cell in the middle, wide ones
// at the rim, which only the fog sees.
float GridCoordinate(int i) {
  const float u = -1 + 2.f * i / kCells;
  return kExtent * u * (0.3f + 0.7f * u * u);
}

Vec3 GroundNormal(float x, float z) {
  constexpr float e = 4;
  return Normalize({GroundHeight(x - e, z) - GroundHeight(x + e, z), 2 * e, GroundHeight(x, z - e) - GroundHeight(x, z + e)});
}

}  // namespace

SceneFrame MakeTerrainFrame() {
  SceneMesh ground{"GroundMesh", {}, {kGroundMat, kPathMat}};
  for (int j = 0; j <= kCells; ++j)
    for (int i = 0; i <= kCells; ++i) {
      const float x = GridCoordinate(i), z = GridCoordinate(j);
      ground.mesh.AddVertex({{x, GroundHeight(x, z), z}, GroundNormal(x, z), x / kTexel, z / kTexel});
    }
  for (int j = 0; j < kCells; ++j)
    for (int i = 0; i < kCells; ++i) {
      const auto at = [&](int a, int b) { return static_cast<std::uint32_t>(b * (kCells + 1) + a); };
      const float cx = (GridCoordinate(i) + GridCoordinate(i + 1)) / 2, cz = (GridCoordinate(j) + GridCoordinate(j + 1)) / 2;
      ground.mesh.AddFace({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)}, OnPath(cx, cz) ? 1 : 0, {0, 1, 0});
    }
  SceneFrame frame{"Ground", {}, {}, {}};
  frame.meshes.push_back(std::move(ground));
  return frame;
}

}  // namespace assetgen
