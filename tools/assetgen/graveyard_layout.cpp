// The graveyard's ground, paths, materials and frame placement.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/graveyard_scene.h"
#include "tools/assetgen/noise.h"

namespace assetgen {

// Holds what the scene's parts must agree on: the material table, the placement matrix, the
// ground's height and the areas kept free of graves. The table is indexed by MaterialId, so its
// rows must stay in the enum's order. Terrain vertices, graves and the mausoleum take their height
// from the same GroundHeight, which keeps them standing on the ground.
const std::array<MaterialDef, kMaterialCount>& SceneMaterials() {
  // Emissive terms keep the night scene readable where the two point lights do not reach; the
  // fog then swallows the distance.
  static const std::array<MaterialDef, kMaterialCount> materials = {{
      {"GroundMat", {0.72f, 0.78f, 0.7f, 1}, 6, {0.02f, 0.02f, 0.02f}, {0.30f, 0.32f, 0.34f}, "GROUND.jpg", true},
      {"PathMat", {0.78f, 0.78f, 0.8f, 1}, 6, {0.05f, 0.05f, 0.05f}, {0.34f, 0.35f, 0.38f}, "SAND.jpg", true},
      {"StoneMat", {0.88f, 0.9f, 0.98f, 1}, 24, {0.25f, 0.25f, 0.3f}, {0.40f, 0.42f, 0.48f}, "STONE.jpg", true},
      {"MossStoneMat", {0.62f, 0.72f, 0.6f, 1}, 10, {0.05f, 0.05f, 0.05f}, {0.30f, 0.35f, 0.32f}, "STONE.jpg", true},
      {"ConcreteMat", {0.8f, 0.82f, 0.88f, 1}, 12, {0.1f, 0.1f, 0.12f}, {0.36f, 0.37f, 0.42f}, "CONCRETE.jpg", true},
      {"IronMat", {0.16f, 0.16f, 0.2f, 1}, 40, {0.5f, 0.5f, 0.6f}, {0.07f, 0.07f, 0.09f}, nullptr, true},
      {"RoofMat", {0.45f, 0.47f, 0.58f, 1}, 16, {0.2f, 0.2f, 0.25f}, {0.22f, 0.23f, 0.3f}, "STONE.jpg", true},
      {"DoorMat", {0.22f, 0.16f, 0.12f, 1}, 8, {0.05f, 0.05f, 0.05f}, {0.09f, 0.07f, 0.06f}, nullptr, false},
  }};
  return materials;
}

// Vectors are rows, so the leftmost factor acts first: rx, rz, then ry. A yaw of 90 degrees turns
// +x into -z.
Matrix4 Placement(float tiltX, float tiltZ, float yaw, Vec3 position) {
  const float cx = std::cos(tiltX), sx = std::sin(tiltX), cz = std::cos(tiltZ), sz = std::sin(tiltZ);
  const float cy = std::cos(yaw), sy = std::sin(yaw);
  const float rx[9] = {1, 0, 0, 0, cx, sx, 0, -sx, cx};
  const float rz[9] = {cz, sz, 0, -sz, cz, 0, 0, 0, 1};
  const float ry[9] = {cy, 0, -sy, 0, 1, 0, sy, 0, cy};
  // The output must not be one of the inputs, since it is written while they are still being read;
  // hence xz and all.
  auto mul = [](const float* a, const float* b, float* out) {
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) out[r * 3 + c] = a[r * 3] * b[c] + a[r * 3 + 1] * b[3 + c] + a[r * 3 + 2] * b[6 + c];
  };
  float xz[9], all[9];
  mul(rx, rz, xz);
  mul(xz, ry, all);
  Matrix4 m;
  // Only the rotation part is filled; the last column keeps the 0, 0, 0, 1 of the default
  // identity.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m.m[r * 4 + c] = all[r * 3 + c];
  m.m[12] = position.x, m.m[13] = position.y, m.m[14] = position.z;
  return m;
}

float GroundHeight(float x, float z) {
  const float bumps = (Fbm(x / 240 + 40, z / 240 + 40, 901, 3) - 0.5f) * 14;
  // Distance outside the rectangle x -650..650, z -610..710, which lies 50 units beyond the walls;
  // it is 0 inside, so the hills start without a step. At x = 2000, z = 50 it is 1350, a rise of
  // 94.5 when the noise is 0.5.
  const float beyond = std::max({std::fabs(x) - 650.f, std::fabs(z - 50) - 660.f, 0.f});
  const float hills = 0.07f * beyond * (0.6f + 0.8f * Fbm(x / 700 + 9, z / 700 + 9, 902, 2));
  return -110 + bumps + hills;
}

// The margin widens each path sideways but does not lengthen it. The spur links the cross path at
// z -112 to the mausoleum, ending at z 390.
bool OnPath(float x, float z, float margin) {
  const bool main = std::fabs(x - kGateX) < 28 + margin && z > kWallSouth && z < kWallNorth + 40;
  const bool cross = std::fabs(z + 112) < 20 + margin && x > kWallWest && x < kWallEast;
  const bool spur = std::fabs(x - kMausoleumX) < 18 + margin && z > -112 && z < kMausoleumZ - 80;
  return main || cross || spur;
}

// An axis-aligned test is enough because the mausoleum is placed without yaw. Without margin it
// spans x 210..390 and z 365..575.
bool InMausoleum(float x, float z, float margin) {
  return std::fabs(x - kMausoleumX) < 90 + margin && std::fabs(z - kMausoleumZ) < 85 + margin + 20;
}

}  // namespace assetgen
