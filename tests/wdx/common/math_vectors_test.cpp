// Vector helpers, colour packing, GUID equality and material initialisation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "wdx/common/dx_math.h"

namespace wdx {
namespace {

void ExpectVector(const D3DVECTOR& v, float x, float y, float z) {
  EXPECT_EQ(v.x, x);
  EXPECT_EQ(v.y, y);
  EXPECT_EQ(v.z, z);
}

TEST(MathVectors, BasicArithmetic) {
  const D3DVECTOR a = MakeVector(1, 2, 3), b = MakeVector(4, -5, 6);
  ExpectVector(VecAdd(a, b), 5, -3, 9);
  ExpectVector(VecSub(a, b), -3, 7, -3);
  ExpectVector(VecScale(a, 2), 2, 4, 6);
  ExpectVector(VecDivide(b, 2), 2, -2.5f, 3);
  ExpectVector(VecCross(MakeVector(1, 0, 0), MakeVector(0, 1, 0)), 0, 0, 1);
  ExpectVector(VecCross(a, b), 2 * 6 - 3 * -5, 3 * 4 - 1 * 6, 1 * -5 - 2 * 4);
  EXPECT_EQ(VecDot(a, b), 4 - 10 + 18);
  EXPECT_EQ(VecLength(MakeVector(3, 4, 12)), 13);
  ExpectVector(VecNormalize(MakeVector(0, -7, 0)), 0, -1, 0);
}

TEST(MathVectors, MakeVertexKeepsFieldOrder) {
  const TD3DVertex v = MakeVertex(MakeVector(1, 2, 3), MakeVector(4, 5, 6), 7, 8);
  const float expected[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(std::memcmp(&v, expected, sizeof expected), 0);
}

TEST(MathVectors, SumsAreFormedInDoubleBeforeRounding) {
  // In float arithmetic 1e8 + 1 is 1e8 again and the dot product would come out 0.
  EXPECT_EQ(VecDot(MakeVector(1e8f, 1, -1e8f), MakeVector(1, 1, 1)), 1.0f);
  // The length is rounded once, from the exact root: sqrt(2) to the nearest float.
  EXPECT_EQ(VecLength(MakeVector(1, 1, 0)), static_cast<float>(std::sqrt(2.0)));
}

TEST(MathVectors, DegenerateInputGivesNonFiniteValuesWithoutTrapping) {
  const D3DVECTOR n = VecNormalize(MakeVector(0, 0, 0));
  EXPECT_TRUE(std::isnan(n.x) && std::isnan(n.y) && std::isnan(n.z));
  const D3DVECTOR d = VecDivide(MakeVector(1, -1, 0), 0);
  EXPECT_EQ(d.x, INFINITY);
  EXPECT_EQ(d.y, -INFINITY);
  EXPECT_TRUE(std::isnan(d.z));
}

struct ColorCase {
  float r, g, b, a;
  D3DCOLOR expected;
};

TEST(MathVectors, ColorFromRGBA) {
  const ColorCase cases[] = {
      {1, 1, 1, 1, 0xFFFFFFFF},
      {1, 0, 0, 0, 0x00FF0000},
      {0, 1, 0, 0, 0x0000FF00},
      {0, 0, 1, 0, 0x000000FF},
      {0, 0, 0, 1, 0xFF000000},
      {0.5f, 0, 0, 0, 0x00800000},   // 127.5 ties to the even 128
      {0, 0, 1.5f, 0, 0x0000017E},   // 382.5 ties to 382 and spills into green
      {1.5f, 0, 0, 0, 0x017E0000},   // spills into alpha
      {0, 0, -1.0f, 0, 0xFFFFFF01},  // -255 sets every higher bit
      {0, 0, 0, 2, 0xFE000000},      // alpha's overflow is cut at 32 bits
      {0.2f, 0.4f, 0.6f, 0.8f, 0xCC336699},
  };
  for (const ColorCase& c : cases) {
    EXPECT_EQ(ColorFromRGBA(c.r, c.g, c.b, c.a), c.expected) << c.r << " " << c.g << " " << c.b << " " << c.a;
  }
}

TEST(MathVectors, ColorFromRGBAOfNaNDoesNotCrash) {
  // The integer-indefinite value has no low bits, so only the blue channel's NaN leaves a trace.
  EXPECT_EQ(ColorFromRGBA(0, 0, NAN, 0), 0u);
  EXPECT_EQ(ColorFromRGBA(0, 0, 1, INFINITY), 0xFFu);
}

TEST(MathVectors, GUIDEqualComparesAllSixteenBytes) {
  const win::GUID a{0x3D82AB46, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
  win::GUID b = a;
  EXPECT_TRUE(GUIDEqual(a, b));
  b.Data4[7] = 0x34;
  EXPECT_FALSE(GUIDEqual(a, b));
  b = a;
  b.Data1 = 0x3D82AB47;
  EXPECT_FALSE(GUIDEqual(a, b));
}

TEST(MathVectors, InitMaterialSetsDiffuseAndAmbientOnly) {
  D3DMATERIAL7 mat;
  std::memset(static_cast<void*>(&mat), 0x5A, sizeof mat);
  InitMaterial(mat, 0.1f, 0.2f, 0.3f, 0.4f);
  for (const d3d::D3DCOLORVALUE& c : {mat.diffuse, mat.ambient}) {
    EXPECT_EQ(c.r, 0.1f);
    EXPECT_EQ(c.g, 0.2f);
    EXPECT_EQ(c.b, 0.3f);
    EXPECT_EQ(c.a, 0.4f);
  }
  D3DMATERIAL7 rest{};
  rest.diffuse = mat.diffuse;
  rest.ambient = mat.ambient;
  EXPECT_EQ(std::memcmp(&rest, &mat, sizeof mat), 0);
}

}  // namespace
}  // namespace wdx
