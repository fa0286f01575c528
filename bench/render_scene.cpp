// Geometry, lights and textures of the render benchmark's scene (see render_scene.h).
#include "render_scene.h"

#include <cmath>

namespace bench {
namespace {

using d3d::D3DMATRIX;
using d3d::D3DVECTOR;
using d3d::D3DVERTEX;

// Builds one scene from formulas and constants, so two runs draw the same data. MakeRenderScene
// starts with an empty RenderScene and hands it to five builders; each fills its own fields and
// reads none that another has filled, so their order is free. Height is the one source of the
// ground's shape and gives both the vertex positions and the slopes behind the normals. The matrix
// helpers write for row vectors, with the translation in the fourth row.
float Height(float x, float z) { return -80 + 25 * std::sin(x / 90) * std::cos(z / 70) + 10 * std::sin((x + z) / 31); }

// The vector must not have zero length, since each component is divided by it.
D3DVECTOR Normalized(D3DVECTOR v) {
  float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x / l, v.y / l, v.z / l};
}

D3DVECTOR Cross(D3DVECTOR a, D3DVECTOR b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(D3DVECTOR a, D3DVECTOR b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

void MakeTerrain(RenderScene& s) {
  constexpr int kCells = 71;  // 71 * 71 * 2 = 10082 triangles
  constexpr float kExtent = 900;
  for (int j = 0; j <= kCells; ++j)
    for (int i = 0; i <= kCells; ++i) {
      // Both loops include kCells, giving 72 x 72 vertices from -900 to 900, about 25.4 units
      // apart.
      float x = -kExtent + 2 * kExtent * i / kCells, z = -kExtent + 2 * kExtent * j / kCells;
      float e = 2;
      // Central differences: the normal of y = Height is (-dh/dx, 1, -dh/dz), here scaled by 2 *
      // e, which saves the divisions. Its y part is 4 before scaling, so the length cannot be
      // zero.
      D3DVECTOR n = Normalized({Height(x - e, z) - Height(x + e, z), 2 * e, Height(x, z - e) - Height(x, z + e)});
      s.terrain.push_back({x, Height(x, z), z, n.x, n.y, n.z, x / 150, z / 150});
    }
  for (int j = 0; j < kCells; ++j)
    for (int i = 0; i < kCells; ++i) {
      // The largest index is 71 * 72 + 71 = 5183, which fits in 16 bits.
      auto at = [&](int a, int b) { return static_cast<std::uint16_t>(b * (kCells + 1) + a); };
      // Clockwise seen from above (y up, z away): front faces.
      s.terrainIndices.insert(s.terrainIndices.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i + 1, j)});
    }
}

// Only the non-zero elements are written here and in RotationY, so both rely on a D3DMATRIX
// starting as all zeros.
D3DMATRIX Translation(float x, float y, float z) {
  D3DMATRIX m;
  m._11 = m._22 = m._33 = m._44 = 1;
  m._41 = x, m._42 = y, m._43 = z;
  return m;
}

D3DMATRIX RotationY(float a) {
  D3DMATRIX m;
  m._11 = std::cos(a), m._13 = -std::sin(a), m._22 = 1, m._31 = std::sin(a), m._33 = std::cos(a), m._44 = 1;
  return m;
}

// With row vectors a is applied first and b second, so the product of a rotation and a translation
// turns an object about its own axis and then moves it.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.at(i, j) = a.at(i, 0) * b.at(0, j) + a.at(i, 1) * b.at(1, j) + a.at(i, 2) * b.at(2, j) + a.at(i, 3) * b.at(3, j);
  return r;
}

// A plane in x-y with half extents (sx, sy); the front faces -z, the back +z.
void MakeBillboardPlanes(Billboard& b, float sx, float sy) {
  D3DVERTEX tl{-sx, sy, 0, 0, 0, -1, 0, 0}, tr{sx, sy, 0, 0, 0, -1, 1, 0};
  D3DVERTEX br{sx, -sy, 0, 0, 0, -1, 1, 1}, bl{-sx, -sy, 0, 0, 0, -1, 0, 1};
  b.front = {tl, tr, br, tl, br, bl};
  // Swapping the last two corners of each triangle reverses the winding, which makes these the
  // front faces seen from +z.
  for (D3DVERTEX v : {tl, br, tr, tl, bl, br}) {
    v.nz = 1;
    b.back.push_back(v);
  }
}

void MakeBillboards(RenderScene& s) {
  struct Row {
    float x, y, z, angle, sx, sy;
    bool tree;
  };
  const Row rows[] = {{-120, 0, 140, 40, 160, 250, true},  {-120, -70, 100, 100, 60, 40, false},
                      {20, 0, 120, 210, 160, 250, true},   {120, 0, 320, 310, 260, 350, true},
                      {-320, 0, 220, 170, 260, 350, true}, {-420, 0, 420, 140, 260, 350, true},
                      {520, 0, 420, 140, 260, 350, true},  {620, 0, -120, 140, 260, 350, true},
                      {50, 0, 720, 140, 260, 350, true},   {-450, 0, -180, 140, 260, 350, true},
                      {70, -70, 60, 0, 60, 40, false},     {120, 0, 270, 150, 160, 250, true},
                      {260, 0, 70, 50, 160, 250, true},    {-260, 0, -20, 70, 160, 250, true},
                      {140, -70, -20, 50, 60, 40, false},  {-100, -70, -20, -150, 60, 40, false}};
  for (const Row& r : rows)
    for (float angle : {r.angle, r.angle + 1.5707963f}) {
      Billboard b;
      b.world = Multiply(RotationY(angle), Translation(r.x, r.y, r.z));
      b.tree = r.tree;
      MakeBillboardPlanes(b, r.sx, r.sy);
      s.billboards.push_back(b);
    }
}

void MakeCamera(RenderScene& s) {
  D3DVECTOR eye{350, 170, -250}, at{0, 0, 0}, up{0, 1, 0};
  D3DVECTOR z = Normalized({at.x - eye.x, at.y - eye.y, at.z - eye.z});
  D3DVECTOR x = Normalized(Cross(up, z));
  // No scaling is needed: z and x are already unit vectors at right angles.
  D3DVECTOR y = Cross(z, x);
  D3DMATRIX& v = s.view;
  v._11 = x.x, v._12 = y.x, v._13 = z.x;
  v._21 = x.y, v._22 = y.y, v._23 = z.y;
  v._31 = x.z, v._32 = y.z, v._33 = z.z;
  // The axes stand in the columns, and these dot products move the eye to the origin.
  v._41 = -Dot(x, eye), v._42 = -Dot(y, eye), v._43 = -Dot(z, eye), v._44 = 1;
  // The vertical field of view is 60 degrees: cot is 1.732 and _11 becomes 692 / 596 * 1.732 =
  // 2.011.
  float cot = 1.0f / std::tan(1.0471976f / 2), aspect = static_cast<float>(kFrameHeight) / kFrameWidth;
  float q = 5000.0f / (5000.0f - 1.0f);
  D3DMATRIX& p = s.projection;
  // Depth comes out as q - q / z: 0 at z = 1 and 1 at z = 5000.
  p._11 = aspect * cot, p._22 = cot, p._33 = q, p._34 = 1, p._43 = -q;
}

void MakeLights(RenderScene& s) {
  d3d::D3DLIGHT7& a = s.lights[0];
  a.dltType = d3d::D3DLIGHT_POINT;
  // The large value offsets the attenuation: 100 units away the factor is 1 / (1 + 0.5 * 100),
  // leaving about 3.
  a.dcvDiffuse = {155, 155, 155, 0};
  a.dvPosition = {0, -150, -250};
  a.dvRange = 1.8439089e18f;
  a.dvAttenuation0 = 1;
  a.dvAttenuation1 = 0.5f;
  d3d::D3DLIGHT7& b = s.lights[1];
  // The copy supplies the type and range, so it has to precede the overrides below.
  b = a;
  b.dcvDiffuse = {0.95f, 0.95f, 0.95f, 0};
  b.dvPosition = {0, 0, 50};
  b.dvAttenuation0 = 0;
  b.dvAttenuation1 = 0.02f;
  b.dvAttenuation2 = 0.01f;
  s.material.diffuse = s.material.ambient = {1, 1, 1, 1};
  s.material.power = 40;
}

// Unsigned arithmetic wraps by definition, so the pattern is the same on each platform.
std::uint32_t Hash(int x, int y) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

void MakeTextures(RenderScene& s) {
  const int n = RenderScene::kTextureSize;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      std::uint32_t g = 60 + Hash(x, y) % 60;
      s.groundTexels.push_back(0xFF000000u | (g / 2) << 16 | g << 8 | g / 3);
      // A tree: a cone of leaves over a trunk; a plant: a round bush. Everything else black and clear.
      float fx = (x - n / 2.0f) / (n / 2.0f), fy = static_cast<float>(y) / n;
      bool leaves = fy < 0.8f && std::fabs(fx) < fy * 0.9f && Hash(x, y) % 7 != 0;
      bool trunk = fy >= 0.8f && std::fabs(fx) < 0.08f;
      // The leaf green is 80 plus at most 63, so the sum never carries into red.
      std::uint32_t tree = leaves ? 0xFF205010u + (Hash(y, x) % 64 << 8) : trunk ? 0xFF503020u : 0;
      s.treeTexels.push_back(tree);
      // The factor 4 makes up for fx spanning 2 and fy only 1, so the bush is a circle of about 90
      // texels radius.
      bool bush = fx * fx + (fy - 0.6f) * (fy - 0.6f) * 4 < 0.5f && Hash(x, y) % 5 != 0;
      s.plantTexels.push_back(bush ? 0xFF306018u + (Hash(x + 7, y) % 48 << 8) : 0);
    }
}

}  // namespace

RenderScene MakeRenderScene() {
  RenderScene s;
  MakeTerrain(s);
  MakeBillboards(s);
  MakeCamera(s);
  MakeLights(s);
  MakeTextures(s);
  return s;
}

}  // namespace bench
