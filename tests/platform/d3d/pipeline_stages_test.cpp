// The device's stages on their own: triangle setup and the fill rule, clipping and culling,
// lighting and fog of the vertex stage.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/d3d/clip_stage.h"
#include "platform/d3d/span_stages.h"
#include "platform/d3d/triangle_setup.h"
#include "render_harness.h"
#include "platform/d3d/vertex_stage.h"

namespace d3d {
namespace {

using testing::ScreenAt;

// Drives each stage of the device directly with small hand-made inputs and compares the results
// with values worked out by hand. Coverage tests send screen triangles through SetupTriangle and
// RowSpan and count the pixels hit; clipping tests start from clip-space vertices and inspect the
// setups that ClipTriangle puts out. Lighting tests run one vertex through ProcessVertices, while
// fog and blending call their functions alone. This scissor is shared by the triangle tests: its
// bounds are inclusive, so it spans 64 by 64 pixels and must match the 64-wide count arrays.
const Scissor kScreen{0, 0, 63, 63};

// Adds the pixels of one triangle to a coverage count.
void Cover(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, std::vector<int>& counts) {
  TriangleSetup t;
  // A false result means that the triangle touches no pixel, so the counts stay as they are.
  if (!SetupTriangle(a, b, c, kScreen, t)) return;
  for (int y = t.minY; y <= t.maxY; ++y) {
    int x0, x1;
    if (!RowSpan(t, y, x0, x1)) continue;
    // Both ends of the span belong to it. The index is in bounds because setup has limited the
    // rows and spans to kScreen.
    for (int x = x0; x <= x1; ++x) ++counts[y * 64 + x];
  }
}

// Five cases put a pixel centre exactly on an edge, where only the tie rule decides; the sixth
// lies inside. For example, the hypotenuse from (6,2) to (2,6) is x + y = 8, which (4,4) meets
// exactly, and as a right edge it must leave that pixel out.
TEST(FillRule, PixelCentresOnEdgesBelongToTopAndLeftEdgesOnly) {
  struct Case {
    const char* what;
    ScreenVertex a, b, c;
    int x, y;
    bool covered;
  };
  // Pixel centres sit on integer coordinates.
  const Case cases[] = {
      {"on a left edge", ScreenAt(2, 2), ScreenAt(6, 2), ScreenAt(2, 6), 2, 4, true},
      {"on a top edge", ScreenAt(2, 2), ScreenAt(6, 2), ScreenAt(2, 6), 4, 2, true},
      {"on the right (hypotenuse) edge", ScreenAt(2, 2), ScreenAt(6, 2), ScreenAt(2, 6), 4, 4, false},
      {"on a bottom edge", ScreenAt(2, 2), ScreenAt(6, 6), ScreenAt(2, 6), 3, 6, false},
      {"on a right vertical edge", ScreenAt(2, 2), ScreenAt(6, 2), ScreenAt(6, 6), 6, 4, false},
      {"inside", ScreenAt(2, 2), ScreenAt(6, 2), ScreenAt(2, 6), 3, 3, true},
  };
  for (const Case& c : cases) {
    std::vector<int> counts(64 * 64, 0);
    Cover(c.a, c.b, c.c, counts);
    EXPECT_EQ(counts[c.y * 64 + c.x] == 1, c.covered) << c.what;
  }
}

TEST(FillRule, WindingDoesNotChangeCoverage) {
  std::vector<int> clockwise(64 * 64, 0), counter(64 * 64, 0);
  Cover(ScreenAt(3.3f, 1.7f), ScreenAt(40.2f, 9.9f), ScreenAt(12.5f, 50.1f), clockwise);
  // The same three corners with the last two swapped. Culling belongs to the clip stage, so setup
  // has to accept both windings alike.
  Cover(ScreenAt(3.3f, 1.7f), ScreenAt(12.5f, 50.1f), ScreenAt(40.2f, 9.9f), counter);
  EXPECT_EQ(clockwise, counter);
}

// A jittered grid of triangles covering the screen: every pixel inside exactly once.
TEST(FillRule, AdjacentTrianglesCoverEveryPixelExactlyOnce) {
  // The fixed seed gives the same grid on each run, so a failure can be repeated.
  std::mt19937 random(7);
  // Cells are 70 / 9, about 7.78, wide. Two neighbours can approach each other by at most 4.8, so
  // they stay about 2.98 apart along their axis and never change order.
  std::uniform_real_distribution<float> jitter(-2.4f, 2.4f);
  constexpr int kCells = 9;
  float xs[kCells + 1][kCells + 1], ys[kCells + 1][kCells + 1];
  for (int j = 0; j <= kCells; ++j)
    for (int i = 0; i <= kCells; ++i) {
      bool border = i == 0 || j == 0 || i == kCells || j == kCells;
      // The border runs from -3 to 67 without jitter, so the grid overlaps the whole 0..63 screen
      // and no pixel is left out at the rim.
      xs[j][i] = i * 70.0f / kCells - 3 + (border ? 0 : jitter(random));
      ys[j][i] = j * 70.0f / kCells - 3 + (border ? 0 : jitter(random));
    }
  std::vector<int> counts(64 * 64, 0);
  for (int j = 0; j < kCells; ++j)
    for (int i = 0; i < kCells; ++i) {
      ScreenVertex a = ScreenAt(xs[j][i], ys[j][i]), b = ScreenAt(xs[j][i + 1], ys[j][i + 1]);
      ScreenVertex c = ScreenAt(xs[j + 1][i + 1], ys[j + 1][i + 1]), d = ScreenAt(xs[j + 1][i], ys[j + 1][i]);
      // Both triangles use the diagonal from a to c with identical coordinates. A gap along a
      // shared edge would show as a count of 0, an overlap as 2.
      Cover(a, b, c, counts);
      Cover(a, c, d, counts);
    }
  for (int p = 0; p < 64 * 64; ++p) ASSERT_EQ(counts[p], 1) << "pixel " << p % 64 << "," << p / 64;
}

TEST(TriangleSetup, DegenerateAndOffscreenTrianglesGiveNothing) {
  TriangleSetup t;
  // The three corners lie on one line, so the area is zero.
  EXPECT_FALSE(SetupTriangle(ScreenAt(1, 1), ScreenAt(5, 5), ScreenAt(9, 9), kScreen, t));
  // The leftmost corner is at x = 70, past the last column, 63.
  EXPECT_FALSE(SetupTriangle(ScreenAt(70, 1), ScreenAt(90, 5), ScreenAt(80, 20), kScreen, t));
  EXPECT_FALSE(SetupTriangle(ScreenAt(1.2f, 1.2f), ScreenAt(1.8f, 1.2f), ScreenAt(1.2f, 1.8f), kScreen, t));  // no pixel centre
}

TEST(TriangleSetup, AttributesInterpolateAcrossTheTriangle) {
  ScreenVertex a = ScreenAt(0, 0), b = ScreenAt(40, 0), c = ScreenAt(0, 40);
  a.z = 0.0f;
  b.z = 1.0f;
  c.z = 0.5f;
  TriangleSetup t;
  ASSERT_TRUE(SetupTriangle(a, b, c, kScreen, t));
  // Planes are evaluated relative to the triangle's minX and minY, so screen coordinates are
  // rebased first. Here z = x / 40 + y / 80, which gives 0.5 at (20,0) and 0.25 at (0,20).
  EXPECT_NEAR(t.planes[kAttrZ].At(20.0f - t.minX, 0.0f - t.minY), 0.5f, 1e-5f);
  EXPECT_NEAR(t.planes[kAttrZ].At(0.0f - t.minX, 20.0f - t.minY), 0.25f, 1e-5f);
}

ClipVertex Clip(float x, float y, float z, float w) {
  ClipVertex v;
  v.x = x;
  v.y = y;
  v.z = z;
  v.w = w;
  return v;
}

// The viewport and the scissor describe the same 64 by 64 area, so clip-space -1..1 spans the
// screen.
ClipStageState StageFor(CullMode cull) {
  ClipStageState s;
  s.viewport.dwWidth = 64;
  s.viewport.dwHeight = 64;
  s.scissor = kScreen;
  s.cull = cull;
  return s;
}

TEST(ClipStage, CullModesDropTheMatchingWinding) {
  // In clip space y points up; on screen (y down) this triangle runs clockwise.
  ClipVertex a = Clip(-0.5f, 0.5f, 0.5f, 1), b = Clip(0.5f, 0.5f, 0.5f, 1), c = Clip(0, -0.5f, 0.5f, 1);
  struct Case {
    CullMode cull;
    bool clockwiseDrawn, counterDrawn;
  };
  // A cull mode names the winding that is removed, not the one that is kept. On the 64-pixel
  // viewport a, b and c land at (16,16), (48,16) and (32,48), which is clockwise.
  const Case cases[] = {{CullMode::kNone, true, true},
                        {CullMode::kClockwise, false, true},
                        {CullMode::kCounterClockwise, true, false}};
  for (const Case& k : cases) {
    std::vector<TriangleSetup> clockwise, counter;
    ClipTriangle(StageFor(k.cull), a, b, c, clockwise);
    ClipTriangle(StageFor(k.cull), a, c, b, counter);
    EXPECT_EQ(!clockwise.empty(), k.clockwiseDrawn) << static_cast<int>(k.cull);
    EXPECT_EQ(!counter.empty(), k.counterDrawn) << static_cast<int>(k.cull);
  }
}

TEST(ClipStage, NearAndFarPlanesCutTriangles) {
  std::vector<TriangleSetup> out;
  // Entirely behind the near plane, entirely beyond the far plane: nothing.
  ClipTriangle(StageFor(CullMode::kNone), Clip(-1, 1, -0.5f, 1), Clip(1, 1, -0.5f, 1), Clip(0, -1, -0.2f, 1), out);
  // With w = 1 the visible depths are 0..1, and these corners lie at 1.2 and 1.5.
  ClipTriangle(StageFor(CullMode::kNone), Clip(-1, 1, 1.5f, 1), Clip(1, 1, 1.5f, 1), Clip(0, -1, 1.2f, 1), out);
  EXPECT_TRUE(out.empty());
  // Crossing the near plane: the part in front survives, with depths within 0..1.
  ClipTriangle(StageFor(CullMode::kNone), Clip(-0.5f, 0.5f, -0.5f, 1), Clip(0.5f, 0.5f, 0.5f, 1),
               Clip(0, -0.5f, 0.5f, 1), out);
  // Without this stop an empty result would pass the loop below unchecked. Cutting off the one
  // corner at z = -0.5 leaves a four-sided piece, so there may be more than one setup.
  ASSERT_FALSE(out.empty());
  for (const TriangleSetup& t : out) {
    for (int y = t.minY; y <= t.maxY; ++y) {
      int x0, x1;
      if (!RowSpan(t, y, x0, x1)) continue;
      // Depth is linear along a row, so its extremes are at the two ends and the pixels between
      // need no check.
      for (int x : {x0, x1}) {
        float z = t.planes[kAttrZ].At(static_cast<float>(x - t.minX), static_cast<float>(y - t.minY));
        EXPECT_GE(z, -1e-4f);
        EXPECT_LE(z, 1 + 1e-4f);
      }
    }
  }
}

TEST(ClipStage, TrianglesReachingPastTheSidesStayInsideTheScissor) {
  std::vector<TriangleSetup> out;
  // The corners map to about -928 and 992 pixels, far outside, yet the triangle covers the middle
  // of the screen and so must be drawn.
  ClipTriangle(StageFor(CullMode::kNone), Clip(-30, 30, 0.5f, 1), Clip(30, 30, 0.5f, 1), Clip(0, -30, 0.5f, 1), out);
  ASSERT_FALSE(out.empty());
  for (const TriangleSetup& t : out) {
    EXPECT_GE(t.minX, 0);
    EXPECT_LE(t.maxX, 63);
    EXPECT_GE(t.minY, 0);
    EXPECT_LE(t.maxY, 63);
  }
}

D3DMATRIX Identity() {
  D3DMATRIX m;
  // Only the diagonal is set; the rest relies on D3DMATRIX starting out as zeros.
  m._11 = m._22 = m._33 = m._44 = 1;
  return m;
}

// Lights a single vertex with a white material, so the colours that come out are the light's own
// contribution. All three matrices are the identity, which makes world and eye space the same and
// puts the viewer at the origin.
ClipVertex LightOne(const D3DLIGHT7& light, D3DVECTOR position, D3DVECTOR normal, float ambient = 0) {
  D3DMATERIAL7 material;
  material.diffuse = {1, 1, 1, 1};
  material.ambient = {1, 1, 1, 1};
  material.specular = {1, 1, 1, 1};
  material.power = 10;
  const D3DLIGHT7* lights[] = {&light};
  VertexStageState s = MakeVertexStageState(Identity(), Identity(), Identity(), material, lights, 1);
  s.ambient = {ambient, ambient, ambient, 0};
  s.specular = true;
  D3DVERTEX v{position.x, position.y, position.z, normal.x, normal.y, normal.z, 0, 0};
  ClipVertex out;
  ProcessVertices(s, &v, 1, &out);
  return out;
}

TEST(Lighting, EachLightTypeFollowsTheFixedFunctionFormulas) {
  D3DLIGHT7 directional;
  directional.dltType = D3DLIGHT_DIRECTIONAL;
  directional.dcvDiffuse = {1, 1, 1, 1};
  directional.dvDirection = {0, 0, 1};
  // Each light is copied from an earlier one and then changed, so the order matters: the point
  // light inherits the white diffuse colour, and the spot inherits the point's position and range.
  D3DLIGHT7 point = directional;
  point.dltType = D3DLIGHT_POINT;
  point.dvPosition = {0, 0, -2};
  point.dvRange = 10;
  point.dvAttenuation0 = 1;
  point.dvAttenuation1 = 0.5f;
  D3DLIGHT7 outOfRange = point;
  // The vertex is 2 away from the light, so 1.5 puts it out of reach. Within range, the same
  // distance gives 1 / (1 + 0.5 * 2) = 0.5.
  outOfRange.dvRange = 1.5f;
  D3DLIGHT7 spot = point;
  spot.dltType = D3DLIGHT_SPOT;
  spot.dvAttenuation1 = 0;
  spot.dvDirection = {0, 0, 1};
  // Theta and phi are full cone angles in radians. The vertex at x = 1.5 is seen about 0.64 off
  // the axis, well beyond half of phi, 0.2.
  spot.dvTheta = 0.2f;
  spot.dvPhi = 0.4f;
  spot.dvFalloff = 1;
  struct Case {
    const char* what;
    D3DLIGHT7 light;
    D3DVECTOR position, normal;
    float expected;
  };
  float tilted = std::cos(0.5f);
  const Case cases[] = {
      {"directional, facing", directional, {0, 0, 0}, {0, 0, -1}, 1},
      {"directional, tilted", directional, {0, 0, 0}, {0, std::sin(0.5f), -tilted}, tilted},
      {"directional, facing away", directional, {0, 0, 0}, {0, 0, 1}, 0},
      {"point, attenuated 1/(1 + 0.5 d)", point, {0, 0, 0}, {0, 0, -1}, 1.0f / 2.0f},
      {"point, beyond range", outOfRange, {0, 0, 0}, {0, 0, -1}, 0},
      {"spot, inside the inner cone", spot, {0, 0, 0}, {0, 0, -1}, 1},
      {"spot, outside the outer cone", spot, {1.5f, 0, 0}, {0, 0, -1}, 0},
  };
  for (const Case& c : cases) {
    ClipVertex v = LightOne(c.light, c.position, c.normal);
    EXPECT_NEAR(v.diffuse.r, c.expected, 2e-3f) << c.what;
  }
}

TEST(Lighting, AmbientAndSpecularAddUp) {
  D3DLIGHT7 light;
  light.dltType = D3DLIGHT_DIRECTIONAL;
  light.dcvDiffuse = {0.5f, 0.5f, 0.5f, 1};
  light.dcvSpecular = {1, 1, 1, 1};
  light.dvDirection = {0, 0, 1};
  // The vertex is at z = 1 because at the origin it would coincide with the viewer and have no
  // view direction. Diffuse is 0.25 ambient plus 0.5 from the light.
  ClipVertex v = LightOne(light, {0, 0, 1}, {0, 0, -1}, 0.25f);
  EXPECT_NEAR(v.diffuse.r, 0.75f, 1e-4f);
  EXPECT_GT(v.specular.r, 0.99f);  // the viewer looks straight down the reflection
}

TEST(Fog, FactorsFollowTheirFormulas) {
  struct Case {
    FogMode mode;
    float depth, expected;
  };
  const Case cases[] = {
      {FogMode::kNone, 50, 1},
      {FogMode::kLinear, 10, 1},
      {FogMode::kLinear, 60, 0.5f},
      {FogMode::kLinear, 200, 0},
      {FogMode::kExp, 10, std::exp(-0.5f)},
      {FogMode::kExp2, 10, std::exp(-0.25f)},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(FogFactor(c.mode, c.depth, 20, 100, 0.05f), c.expected, 1e-5f) << static_cast<int>(c.mode) << " " << c.depth;
}

// A draw blended one by zero is drawn without blending: that must leave every channel as it is.
TEST(Blending, OneByZeroGivesTheSourceUnchanged) {
  for (std::uint32_t channel = 0; channel < 256; ++channel) {
    // The equality must be exact for all 256 values. A plain product shifted right by 8 would
    // fail, turning 255 into 254.
    ASSERT_EQ(MulChannel(channel, 255), channel);
    ASSERT_EQ(MulChannel(channel, 0), 0u);
  }
}

}  // namespace
}  // namespace d3d
