// The vertex stage four vertices at a time against its scalar reference: the same bits in every
// output field, for every kind of light and fog, lit and unlit, and counts that leave a remainder.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/d3d/clip_stage.h"
#include "platform/d3d/vertex_stage.h"

namespace d3d {
namespace {

D3DMATRIX Scaled(float sx, float sy, float sz) {
  D3DMATRIX m;
  m._11 = sx;
  m._22 = sy;
  m._33 = sz;
  m._44 = 1;
  return m;
}

// A turn about y, then a step along z.
D3DMATRIX Rotated(float angle, float step) {
  D3DMATRIX m;
  m._43 = step;
  m._11 = std::cos(angle);
  m._13 = -std::sin(angle);
  m._31 = std::sin(angle);
  m._33 = std::cos(angle);
  m._22 = m._44 = 1;
  return m;
}

D3DMATRIX Perspective() {
  D3DMATRIX m;
  m._11 = 1.2f;
  m._22 = 1.6f;
  m._33 = 1.001f;
  m._34 = 1;
  m._43 = -1.001f;
  return m;
}

D3DLIGHT7 Light(std::uint32_t type, D3DVECTOR position, float range, float a0, float a1, float a2) {
  D3DLIGHT7 l;
  l.dltType = type;
  l.dcvDiffuse = {0.9f, 0.7f, 0.5f, 1};
  l.dcvSpecular = {0.6f, 0.8f, 1.0f, 1};
  l.dcvAmbient = {0.1f, 0.2f, 0.05f, 1};
  l.dvPosition = position;
  l.dvDirection = {0.3f, -0.8f, 0.5f};
  l.dvRange = range;
  l.dvAttenuation0 = a0;
  l.dvAttenuation1 = a1;
  l.dvAttenuation2 = a2;
  l.dvTheta = 0.5f;
  l.dvPhi = 1.1f;
  l.dvFalloff = 2;
  return l;
}

struct Case {
  std::string what;
  std::vector<D3DLIGHT7> lights;
  bool lighting = true, specular = true;
  FogMode fog = FogMode::kLinear;
  float fogStart = 5, fogEnd = 60;
};

std::vector<Case> Cases() {
  D3DLIGHT7 directional = Light(D3DLIGHT_DIRECTIONAL, {}, 0, 0, 0, 0);
  D3DLIGHT7 point = Light(D3DLIGHT_POINT, {4, 6, -3}, 1e18f, 1, 0.5f, 0.03f);
  D3DLIGHT7 shortRange = Light(D3DLIGHT_POINT, {-2, 1, 20}, 18, 0.3f, 0.02f, 0.01f);
  D3DLIGHT7 unattenuated = Light(D3DLIGHT_POINT, {1, -3, 15}, 100, 0, 0, 0);
  D3DLIGHT7 onAVertex = Light(D3DLIGHT_POINT, {0, 0, 0}, 100, 1, 0, 0.1f);  // where vertex 0 lands
  D3DLIGHT7 spot = Light(D3DLIGHT_SPOT, {0, 5, 0}, 100, 1, 0, 0);
  return {
      {"one directional light", {directional}},
      {"two point lights and a directional one", {point, shortRange, directional}},
      {"a point light out of range of some vertices", {shortRange}},
      {"a point light without attenuation factors", {unattenuated}},
      {"a point light on a vertex", {onAVertex}},
      {"no specular", {point, directional}, true, false},
      {"no lights", {}},
      {"lighting off", {point}, false},
      {"no fog", {point}, true, true, FogMode::kNone},
      {"linear fog with start equal to end", {point}, true, true, FogMode::kLinear, 20, 20},
      {"a spot light (one at a time)", {spot, point}},
      {"exponential fog (one at a time)", {point}, true, true, FogMode::kExp2},
  };
}

VertexStageState StateFor(const Case& c) {
  D3DMATERIAL7 material;
  material.diffuse = {0.8f, 0.9f, 0.7f, 0.6f};
  material.ambient = {1, 0.5f, 0.25f, 1};
  material.specular = {1, 1, 0.5f, 1};
  material.emissive = {0.05f, 0, 0.1f, 0};
  material.power = 12;
  std::vector<const D3DLIGHT7*> lights;
  for (const D3DLIGHT7& l : c.lights) lights.push_back(&l);
  VertexStageState s = MakeVertexStageState(Scaled(1.5f, 0.75f, 1.25f), Rotated(0.4f, 10), Perspective(),
                                            material, lights.data(), static_cast<int>(lights.size()));
  s.lighting = c.lighting;
  s.specular = c.specular;
  s.ambient = {0.2f, 0.1f, 0.3f, 0};
  s.fogMode = c.fog;
  s.fogStart = c.fogStart;
  s.fogEnd = c.fogEnd;
  s.fogDensity = 0.05f;
  return s;
}

// Vertices around the lights, some with zero normals, and one at the origin of the model.
std::vector<D3DVERTEX> Vertices(int count) {
  std::mt19937 random(99);
  std::uniform_real_distribution<float> position(-30, 30), normal(-1, 1);
  std::vector<D3DVERTEX> v(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    D3DVERTEX& d = v[static_cast<std::size_t>(i)];
    d = {position(random), position(random), position(random), normal(random), normal(random), normal(random),
         normal(random), normal(random)};
    if (i % 7 == 3) d.nx = d.ny = d.nz = 0;
  }
  v[0] = {};
  return v;
}

void ExpectSameBits(const Case& c, const ClipVertex& expected, const ClipVertex& actual, int index) {
  static_assert(sizeof(ClipVertex) % sizeof(float) == 0);
  constexpr int kFields = sizeof(ClipVertex) / sizeof(float);
  std::array<std::uint32_t, kFields> e, a;
  std::memcpy(e.data(), &expected, sizeof expected);
  std::memcpy(a.data(), &actual, sizeof actual);
  for (int f = 0; f < kFields; ++f)
    EXPECT_EQ(e[static_cast<std::size_t>(f)], a[static_cast<std::size_t>(f)])
        << c.what << ": vertex " << index << ", float " << f << " of ClipVertex";
}

TEST(VertexStage, FourAtATimeGivesTheScalarBits) {
  for (const Case& c : Cases()) {
    VertexStageState s = StateFor(c);
    for (int count : {4, 7, 61}) {
      std::vector<D3DVERTEX> in = Vertices(count);
      std::vector<ClipVertex> expected(in.size()), actual(in.size());
      ProcessVerticesScalar(s, in.data(), count, expected.data());
      ProcessVertices(s, in.data(), count, actual.data());
      for (int i = 0; i < count; ++i)
        ExpectSameBits(c, expected[static_cast<std::size_t>(i)], actual[static_cast<std::size_t>(i)], i);
    }
  }
}

// Placing every vertex and lighting only the wanted ones: the wanted come out as the scalar
// reference gives them, the others so or placed but unlit, and every out-code is the clip stage's.
TEST(VertexStage, PlacedVerticesLitWhereWantedGiveTheScalarBits) {
  for (const Case& c : Cases()) {
    VertexStageState s = StateFor(c);
    VertexStageState unlit = s;
    unlit.lighting = false;
    for (int count : {4, 7, 61}) {
      std::vector<D3DVERTEX> in = Vertices(count);
      std::vector<ClipVertex> lit(in.size()), placed(in.size()), actual(in.size());
      ProcessVerticesScalar(s, in.data(), count, lit.data());
      ProcessVerticesScalar(unlit, in.data(), count, placed.data());
      // Lone wanted vertices, runs of them, and groups of four with none.
      std::vector<std::uint8_t> codes(in.size()), wanted(in.size());
      for (int i = 0; i < count; ++i) wanted[static_cast<std::size_t>(i)] = i % 11 == 2 || (i / 8) % 3 == 1;
      PlaceVertices(s, in.data(), count, actual.data(), codes.data());
      LightWantedVertices(s, in.data(), count, wanted.data(), actual.data());
      for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // A vertex nobody wants may be lit along with others of its group: either is right.
        const bool asLit = std::memcmp(&actual[at], &lit[at], sizeof(ClipVertex)) == 0;
        ExpectSameBits(c, wanted[at] || asLit ? lit[at] : placed[at], actual[at], i);
        EXPECT_EQ(codes[at], OutCode(lit[at])) << c.what << ": vertex " << i;
      }
    }
  }
}

// Out-codes four at a time and one at a time against the clip stage's, for points on and about
// every plane of the view volume (the transforms leave clip coordinates as the points are, w 1).
TEST(VertexStage, OutCodesOfPlacedVerticesAreTheClipStagesOnEveryPlane) {
  D3DMATRIX identity = Scaled(1, 1, 1);
  D3DMATERIAL7 material;
  VertexStageState s = MakeVertexStageState(identity, identity, identity, material, nullptr, 0);
  const float nan = std::numeric_limits<float>::quiet_NaN(), tiny = 1e-7f;
  std::vector<D3DVERTEX> in;
  for (float x : {-1.0f - tiny, -1.0f, 0.0f, -0.0f, 1.0f, 1.0f + tiny, nan})
    for (float y : {-1.0f - tiny, -1.0f, 0.0f, 1.0f, 1.0f + tiny, nan})
      for (float z : {-tiny, -0.0f, 0.0f, 0.5f, 1.0f, 1.0f + tiny, nan}) in.push_back({x, y, z, 0, 0, 1, 0, 0});
  const int count = static_cast<int>(in.size());
  std::vector<ClipVertex> out(in.size());
  std::vector<std::uint8_t> codes(in.size());
  PlaceVertices(s, in.data(), count, out.data(), codes.data());
  for (int i = 0; i < count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const unsigned expected = OutCode(out[at]);
    EXPECT_EQ(codes[at], expected) << "(" << in[at].x << ", " << in[at].y << ", " << in[at].z << ")";
    std::uint8_t one;
    PlaceVertices(s, &in[at], 1, &out[at], &one);
    EXPECT_EQ(one, expected) << "one at a time: (" << in[at].x << ", " << in[at].y << ", " << in[at].z << ")";
  }
  // The planes in their bits: near, far, left, right, bottom, top.
  ClipVertex v;
  for (auto [x, y, z, code] : {std::tuple{0.0f, 0.0f, -0.5f, 1u}, {0.0f, 0.0f, 2.0f, 2u}, {-2.0f, 0.0f, 0.5f, 4u},
                               {2.0f, 0.0f, 0.5f, 8u}, {0.0f, -2.0f, 0.5f, 16u}, {0.0f, 2.0f, 0.5f, 32u}}) {
    v.x = x, v.y = y, v.z = z, v.w = 1;
    EXPECT_EQ(OutCode(v), code) << x << ", " << y << ", " << z;
  }
}

TEST(VertexStage, TheDemosLightsAndFogGoFourAtATime) {
  std::vector<Case> cases = Cases();
  for (const Case& c : cases) {
    bool scalarOnly = c.what.find("one at a time") != std::string::npos;
    EXPECT_EQ(TakesFourAtATime(StateFor(c)), !scalarOnly) << c.what;
  }
}

}  // namespace
}  // namespace d3d
