// The graves: rows of headstones of several shapes, crosses, obelisks and ledger slabs, each in
// its own frame, leaning and turned a little as in an old churchyard. Rows keep clear of the
// paths, the mausoleum and the trunks of the trees that stand among them.
#include <array>
#include <cmath>
#include <cstdio>

#include "tools/assetgen/graveyard_scene.h"
#include "tools/assetgen/noise.h"

namespace assetgen {
namespace {

constexpr int kFace = 0, kSide = 1;  // the two material slots of every grave mesh

// Trunks of the demo's tree and plant billboards, as (x, z).
constexpr std::array<std::array<float, 2>, 16> kBillboards = {{
    {-120, 140}, {-120, 100}, {20, 120}, {120, 320}, {-320, 220}, {-420, 420}, {520, 420}, {620, -120},
    {50, 720}, {-450, -180}, {70, 60}, {120, 270}, {260, 70}, {-260, -20}, {140, -20}, {-100, -20},
}};

bool NearBillboard(float x, float z) {
  for (const auto& b : kBillboards)
    if (std::hypot(x - b[0], z - b[1]) < 36) return true;
  return false;
}

std::vector<Vec3> RoundTop(float w, float h) {
  std::vector<Vec3> outline = {{-w / 2, 0, 0}, {w / 2, 0, 0}};
  for (int i = 0; i <= 12; ++i) {
    const float a = 3.14159265f * i / 12;
    outline.push_back({w / 2 * std::cos(a), h - w / 2 + w / 2 * std::sin(a), 0});
  }
  return outline;
}

std::vector<Vec3> PointedTop(float w, float h) {
  const float spring = h - w * 0.7f;
  std::vector<Vec3> outline = {{-w / 2, 0, 0}, {w / 2, 0, 0}};
  for (int i = 0; i < 4; ++i) {  // right flank up to the point, then the left flank down
    const float a = 1.0471976f * i / 4;
    outline.push_back({-w / 2 + w * std::cos(a), spring + w * 0.81f * std::sin(a), 0});
  }
  outline.push_back({0, spring + w * 0.7f, 0});
  for (int i = 1; i <= 4; ++i) {
    const float a = 2.0943951f + 1.0471976f * i / 4;
    outline.push_back({w / 2 + w * std::cos(a), spring + w * 0.81f * std::sin(a), 0});
  }
  return outline;
}

std::vector<Vec3> Chamfered(float w, float h) {
  const float c = w * 0.28f;
  return {{-w / 2, 0, 0}, {w / 2, 0, 0}, {w / 2, h - c, 0}, {w / 2 - c, h, 0}, {-w / 2 + c, h, 0}, {-w / 2, h - c, 0}};
}

void Headstone(MeshBuilder& mesh, Sequence& rnd, int shape) {
  const float w = rnd.Range(22, 32), h = rnd.Range(30, 50), t = rnd.Range(4.5f, 7.5f);
  float base = 0;
  if (rnd.Next() < 0.4f) {  // a plinth under some of them
    base = 5;
    AddSoftBox(mesh, {-w / 2 - 4, -4, -t / 2 - 4}, {w / 2 + 4, base, t / 2 + 4}, kSide, 40);
  }
  std::vector<Vec3> outline = shape == 0 ? RoundTop(w, h) : shape == 1 ? PointedTop(w, h) : Chamfered(w, h);
  for (Vec3& p : outline) p.y += base - (base > 0 ? 0 : 4);
  AddSoftPrism(mesh, outline, -t / 2, t / 2, kFace, kSide, h + 4);
}

void Cross(MeshBuilder& mesh, Sequence& rnd) {
  const float h = rnd.Range(40, 58), arm = rnd.Range(9, 13);
  AddSoftBox(mesh, {-10, -4, -8}, {10, 6, 8}, kSide, 40);
  AddSoftBox(mesh, {-3, 6, -3}, {3, 6 + h, 3}, kFace, h);
  AddSoftBox(mesh, {-arm, 6 + h * 0.66f, -3}, {arm, 12 + h * 0.66f, 3}, kFace, h);
}

void Obelisk(MeshBuilder& mesh, Sequence& rnd) {
  const float h = rnd.Range(60, 80);
  AddSoftBox(mesh, {-12, -4, -12}, {12, 6, 12}, kSide, 40);
  AddSoftBox(mesh, {-9, 6, -9}, {9, 14, 9}, kFace, 40);
  AddTaperedShaft(mesh, {0, 14, 0}, 6.5f, 4.2f, h, kFace, h);
  AddPyramid(mesh, {0, 14 + h, 0}, 4.2f, 8, kFace, 20);
}

void Ledger(MeshBuilder& mesh, Sequence& rnd) {
  Headstone(mesh, rnd, 0);
  AddSoftBox(mesh, {-15, -4, 6}, {15, 3.5f, 62}, kSide, 60);
  AddSoftBox(mesh, {-12, 3.5f, 10}, {12, 5, 58}, kFace, 60);
}

SceneFrame MakeGrave(int number, float x, float z, Sequence& rnd) {
  char name[32];
  std::snprintf(name, sizeof name, "Grave%03d", number);
  SceneMesh grave{std::string(name) + "Mesh", {}, {kStoneMat, kMossMat}};
  const float kind = rnd.Next();
  if (kind < 0.62f) Headstone(grave.mesh, rnd, rnd.Pick(3));
  else if (kind < 0.82f) Cross(grave.mesh, rnd);
  else if (kind < 0.9f) Obelisk(grave.mesh, rnd);
  else Ledger(grave.mesh, rnd);
  const Matrix4 place = Placement(rnd.Range(-0.09f, 0.07f), rnd.Range(-0.06f, 0.06f), rnd.Range(-0.14f, 0.14f),
                                  {x, GroundHeight(x, z), z});
  SceneFrame frame{name, place, {}, {}};
  frame.meshes.push_back(std::move(grave));
  return frame;
}

}  // namespace

SceneFrame MakeGravesFrame() {
  SceneFrame graves{"Graves", {}, {}, {}};
  Sequence rnd(4242);
  int number = 0;
  for (float rowZ = -250; rowZ < 610; rowZ += 86) {
    for (float colX = -555; colX < 560; colX += 74) {
      const float x = colX + rnd.Range(-9, 9), z = rowZ + rnd.Range(-7, 7);
      const bool skip = rnd.Next() < 0.25f;  // gaps where graves have sunk away
      if (skip || OnPath(x, z, 24) || InMausoleum(x, z, 30) || NearBillboard(x, z)) continue;
      graves.children.push_back(MakeGrave(number++, x, z, rnd));
    }
  }
  return graves;
}

}  // namespace assetgen
