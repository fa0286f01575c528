// The graveyard's built parts: the enclosing wall with its pillars and the iron gate in the north
// wall, and the mausoleum at the end of the eastern path.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/graveyard_scene.h"

namespace assetgen {
namespace {

constexpr float kWallBottom = -140, kWallTop = -58, kWallHalf = 6, kBlockTexel = 100;
constexpr float kGateHalf = 38;

void Pillar(MeshBuilder& mesh, float x, float z, float half, float top) {
  AddTaperedShaft(mesh, {x, kWallBottom, z}, half, half - 1.5f, top - kWallBottom, 0, kBlockTexel);
  AddPyramid(mesh, {x, top, z}, half + 2, half + 5, 1, 40);
}

void WallRun(MeshBuilder& mesh, float x0, float z0, float x1, float z1) {
  AddBox(mesh, {std::min(x0, x1) - kWallHalf, kWallBottom, std::min(z0, z1) - kWallHalf},
         {std::max(x0, x1) + kWallHalf, kWallTop, std::max(z0, z1) + kWallHalf}, 0, kBlockTexel);
  // The coping: a ridge along the wall's top (a triangle extruded along the run).
  const bool alongX = std::fabs(x1 - x0) > std::fabs(z1 - z0);
  const float lo = alongX ? std::min(x0, x1) : std::min(z0, z1), hi = alongX ? std::max(x0, x1) : std::max(z0, z1);
  const float across = alongX ? z0 : x0;
  std::vector<Vec3> ridge = {{across - kWallHalf - 2, kWallTop, 0}, {across + kWallHalf + 2, kWallTop, 0}, {across, kWallTop + 7, 0}};
  MeshBuilder piece;
  AddPrism(piece, ridge, lo - kWallHalf - 2, hi + kWallHalf + 2, 1, 1, 40, 40);
  for (const auto& face : piece.Faces()) {  // the piece is built across z; turn it for runs along x
    std::vector<std::uint32_t> indices;
    for (std::uint32_t i : face) {
      MeshVertex v = piece.Vertices()[i];
      if (alongX) v.position = {v.position.z, v.position.y, v.position.x}, v.normal = {v.normal.z, v.normal.y, v.normal.x};
      indices.push_back(mesh.AddVertex(v));
    }
    mesh.AddFace(indices, 1, mesh.Vertices()[indices[0]].normal);
  }
}

void Gate(MeshBuilder& mesh) {
  const float z = kWallNorth;
  for (float x = kGateX - kGateHalf + 7; x < kGateX + kGateHalf - 3; x += 9.5f) {
    const float top = -48 + 10 * std::cos((x - kGateX) / kGateHalf * 1.5f);  // the bars rise to the middle
    AddSoftBox(mesh, {x - 1.2f, -118, z - 1.2f}, {x + 1.2f, top, z + 1.2f}, 2, 20);
  }
  for (float y : {-104.f, -62.f})
    AddBox(mesh, {kGateX - kGateHalf, y, z - 1.8f}, {kGateX + kGateHalf, y + 3.5f, z + 1.8f}, 2, 20);
}

}  // namespace

SceneFrame MakeWallsFrame() {
  SceneMesh walls{"WallMesh", {}, {kConcreteMat, kStoneMat, kIronMat}};
  MeshBuilder& mesh = walls.mesh;
  WallRun(mesh, kWallWest, kWallSouth, kWallEast, kWallSouth);
  WallRun(mesh, kWallWest, kWallSouth, kWallWest, kWallNorth);
  WallRun(mesh, kWallEast, kWallSouth, kWallEast, kWallNorth);
  WallRun(mesh, kWallWest, kWallNorth, kGateX - kGateHalf - 10, kWallNorth);
  WallRun(mesh, kGateX + kGateHalf + 10, kWallNorth, kWallEast, kWallNorth);
  for (float z : {kWallSouth, 50.f, 360.f, kWallNorth}) {
    Pillar(mesh, kWallWest, z, 11, -44);
    Pillar(mesh, kWallEast, z, 11, -44);
  }
  for (float x : {-420.f, 100.f, 360.f}) Pillar(mesh, x, kWallNorth, 11, -44);
  Pillar(mesh, kGateX - kGateHalf - 8, kWallNorth, 14, -26);
  Pillar(mesh, kGateX + kGateHalf + 8, kWallNorth, 14, -26);
  Gate(mesh);
  SceneFrame frame{"Walls", {}, {}, {}};
  frame.meshes.push_back(std::move(walls));
  return frame;
}

SceneFrame MakeMausoleumFrame() {
  SceneMesh house{"MausoleumMesh", {}, {kConcreteMat, kStoneMat, kRoofMat, kDoorMat}};
  MeshBuilder& m = house.mesh;
  AddBox(m, {-86, -14, -82}, {86, 6, 82}, 1, 60);          // plinth
  AddBox(m, {-42, -14, -106}, {42, -3, -82}, 1, 60);       // lower step
  AddBox(m, {-42, -14, -94}, {42, 1.5f, -82}, 1, 60);      // upper step
  AddBox(m, {-64, 6, -60}, {64, 96, 70}, 0, kBlockTexel);  // the chamber
  AddBox(m, {-72, 96, -68}, {72, 104, 78}, 1, 60);         // cornice
  AddPrism(m, {{-78, 104, 0}, {78, 104, 0}, {0, 148, 0}}, -72, 82, 0, 2, kBlockTexel, 80);
  for (float x : {-52.f, 52.f}) {
    AddCylinder(m, x, -72, 7, 6, 96, 10, 1, 60);
    AddBox(m, {x - 10, 6, -82}, {x + 10, 12, -62}, 1, 60);  // column bases
  }
  // The door: an equilateral pointed arch, each side an arc centred on the other springing point.
  std::vector<Vec3> door = {{-22, 6, 0}, {22, 6, 0}};
  for (int i = 0; i < 5; ++i) {
    const float a = 1.0471976f * i / 5;
    door.push_back({-22 + 44 * std::cos(a), 50 + 44 * std::sin(a), 0});
  }
  for (int i = 0; i <= 5; ++i) {
    const float a = 2.0943951f + 1.0471976f * i / 5;
    door.push_back({22 + 44 * std::cos(a), 50 + 44 * std::sin(a), 0});
  }
  AddPrism(m, door, -62, -59, 3, 3, 40, 40);
  AddBox(m, {-2.5f, 146, -76}, {2.5f, 178, -70}, 1, 30);  // the cross on the gable
  AddBox(m, {-11, 162, -76}, {11, 167.5f, -70}, 1, 30);
  SceneFrame frame{"Mausoleum", Placement(0, 0, 0, {kMausoleumX, GroundHeight(kMausoleumX, kMausoleumZ) + 2, kMausoleumZ}), {}, {}};
  frame.meshes.push_back(std::move(house));
  return frame;
}

}  // namespace assetgen
