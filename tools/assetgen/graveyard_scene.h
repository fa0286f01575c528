// The graveyard's scene description between its parts and the X-file writer: frames with their
// transforms, meshes whose material slots name the scene's materials, and the ground's shape
// that everything stands on.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/assetgen/mesh_builder.h"

namespace assetgen {

enum MaterialId { kGroundMat, kPathMat, kStoneMat, kMossMat, kConcreteMat, kIronMat, kRoofMat, kDoorMat, kMaterialCount };

struct MaterialDef {
  const char* name;      // object name; the door's material is written inline, unnamed
  float diffuse[4];      // faceColor r, g, b, a
  float power;
  float specular[3];
  float emissive[3];
  const char* texture;   // nullptr for an untextured material
  bool shared;           // written once at the top level and referenced by name
};
const std::array<MaterialDef, kMaterialCount>& SceneMaterials();

// A D3D-style matrix: row vectors, row-major, translation in the last row.
struct Matrix4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
// Tilt about x, then about z, then turn about y, then move.
Matrix4 Placement(float tiltX, float tiltZ, float yaw, Vec3 position);

struct SceneMesh {
  std::string name;
  MeshBuilder mesh;
  std::vector<MaterialId> slots;  // material of each face slot of the mesh
};

struct SceneFrame {
  std::string name;
  Matrix4 matrix;
  std::vector<SceneMesh> meshes;
  std::vector<SceneFrame> children;
};

// The ground's height at (x, z): about -110 inside the walls, rising into low hills outside.
float GroundHeight(float x, float z);
// Whether (x, z) lies on a gravel path, widened by margin.
bool OnPath(float x, float z, float margin = 0);
// The footprint of the mausoleum, widened by margin.
bool InMausoleum(float x, float z, float margin = 0);
inline constexpr float kWallWest = -600, kWallEast = 600, kWallSouth = -560, kWallNorth = 660;
inline constexpr float kGateX = -180, kMausoleumX = 300, kMausoleumZ = 470;

SceneFrame MakeTerrainFrame();
SceneFrame MakeWallsFrame();
SceneFrame MakeMausoleumFrame();
SceneFrame MakeGravesFrame();

}  // namespace assetgen
