// View, projection, rotation and translation matrices and the multiply's order and rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "wdx/common/dx_math.h"

namespace wdx {
namespace {

// Checks the matrix builders and MatrixMultiply by comparing whole matrices or by pushing points
// through them. SameBits demands identical bytes, while SameValues serves where a negated zero may
// appear. Many tests start from Filled(7), so that an entry the builder forgets to write, or
// writes despite failing, shows up. Transform fixes the convention for the rest: points are row
// vectors multiplied from the left, so translation sits in the fourth row.
bool SameBits(const D3DMATRIX& a, const D3DMATRIX& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Equal values; -0 and +0 count as equal (negated zero terms are expected).
bool SameValues(const D3DMATRIX& a, const D3DMATRIX& b) {
  // One index walks all 16 entries by row and column: 6 is row 1, column 2.
  for (int i = 0; i < 16; ++i) {
    if (a.at(i / 4, i % 4) != b.at(i / 4, i % 4)) return false;
  }
  return true;
}

// Gives a recognisable starting value that none of the expected matrices contains.
D3DMATRIX Filled(float value) {
  D3DMATRIX m;
  for (int i = 0; i < 16; ++i) m.at(i / 4, i % 4) = value;
  return m;
}

// The row vector (x, y, z, 1) times m.
D3DVECTOR Transform(const D3DVECTOR& p, const D3DMATRIX& m) {
  // The last term is the translation, as w is taken as 1. There is no division by w, so this suits
  // view, rotation and translation matrices but not projections.
  auto column = [&](int c) { return p.x * m.at(0, c) + p.y * m.at(1, c) + p.z * m.at(2, c) + m.at(3, c); };
  return MakeVector(column(0), column(1), column(2));
}

struct DegenerateView {
  D3DVECTOR eye, target, up;
};

// The second case has eye and target 1e-7 apart, below the 1e-6 limit. A refusal must leave the
// caller's matrix untouched, bit for bit.
TEST(MathMatrix, ViewRejectsDegenerateInputAndKeepsTheMatrix) {
  const DegenerateView cases[] = {
      {{1, 2, 3}, {1, 2, 3}, {0, 1, 0}},          // eye = target
      {{0, 0, 0}, {0, 0, 0.0000001f}, {0, 1, 0}},  // closer than 1e-6
  };
  for (const DegenerateView& c : cases) {
    D3DMATRIX m = Filled(7);
    EXPECT_EQ(SetViewMatrix(m, c.eye, c.target, c.up), win::E_INVALIDARG);
    EXPECT_TRUE(SameBits(m, Filled(7)));
  }
}

TEST(MathMatrix, ViewFromMinusZIsTheIdentityRotation) {
  D3DMATRIX m = Filled(7);
  ASSERT_EQ(SetViewMatrix(m, MakeVector(0, 0, -10), MakeVector(0, 0, 0), MakeVector(0, 1, 0)), win::S_OK);
  D3DMATRIX expected = IdentityMatrix;
  // The origin lies 10 units in front of the eye, so it must land at z = 10.
  expected._43 = 10;
  EXPECT_TRUE(SameValues(m, expected));
}

struct ViewFallback {
  D3DVECTOR target, worldUp;
  D3DVECTOR right, up;
};

// The right vector is up cross forward. In the first case z cross y gives (-1, 0, 0); in the
// second, y cross x gives (0, 0, -1).
TEST(MathMatrix, ViewFallsBackToTheYThenTheZAxis) {
  const ViewFallback cases[] = {
      // Looking along worldUp = y: the y axis fails too, so z is taken.
      {{0, 10, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
      // Looking along worldUp = x: the y axis serves.
      {{10, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      // A zero worldUp behaves the same way.
      {{0, 0, 10}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const ViewFallback& c : cases) {
    D3DMATRIX m;
    ASSERT_EQ(SetViewMatrix(m, MakeVector(0, 0, 0), c.target, c.worldUp), win::S_OK);
    // Right is read down the first column and up down the second, because points are row vectors.
    // Exact comparison works as every direction lies along an axis.
    EXPECT_EQ(m._11, c.right.x);
    EXPECT_EQ(m._21, c.right.y);
    EXPECT_EQ(m._31, c.right.z);
    EXPECT_EQ(m._12, c.up.x);
    EXPECT_EQ(m._22, c.up.y);
    EXPECT_EQ(m._32, c.up.z);
    EXPECT_EQ(m._44, 1);
  }
}

TEST(MathMatrix, ViewMovesTheEyeToTheOrigin) {
  const D3DVECTOR eye = MakeVector(3, 4, -5), target = MakeVector(-2, 1, 7);
  D3DMATRIX m;
  ASSERT_EQ(SetViewMatrix(m, eye, target, MakeVector(0, 1, 0)), win::S_OK);
  const D3DVECTOR atEye = Transform(eye, m);
  EXPECT_NEAR(atEye.x, 0, 1e-5);
  EXPECT_NEAR(atEye.y, 0, 1e-5);
  EXPECT_NEAR(atEye.z, 0, 1e-5);
  const D3DVECTOR atTarget = Transform(target, m);
  EXPECT_NEAR(atTarget.x, 0, 1e-5);
  EXPECT_NEAR(atTarget.y, 0, 1e-5);
  // The target must end straight ahead on +z at its original distance, here the square root of 25
  // + 9 + 144, about 13.34.
  EXPECT_NEAR(atTarget.z, VecLength(VecSub(target, eye)), 1e-5);
}

struct DegenerateProjection {
  float fov, nearPlane, farPlane;
};

// The cases cover planes that coincide or nearly do, and angles near a multiple of a full turn.
// Half of 2 pi is pi, whose sine is almost zero, just like that of a zero angle.
TEST(MathMatrix, ProjectionRejectsDegenerateInputAndKeepsTheMatrix) {
  const DegenerateProjection cases[] = {{1, 5, 5}, {1, 5, 5.005f}, {0, 1, 100}, {0.015f, 1, 100},
                                        {2 * std::numbers::pi_v<float>, 1, 100}};
  for (const DegenerateProjection& c : cases) {
    D3DMATRIX m = Filled(7);
    EXPECT_EQ(SetProjectionMatrix(m, c.fov, 1, c.nearPlane, c.farPlane), win::E_INVALIDARG) << c.fov;
    EXPECT_TRUE(SameBits(m, Filled(7)));
  }
}

TEST(MathMatrix, ProjectionOfARightAngle) {
  D3DMATRIX m = Filled(7);
  ASSERT_EQ(SetProjectionMatrix(m, std::numbers::pi_v<float> / 2, 1, 1, 100), win::S_OK);
  D3DMATRIX expected{};
  // The two scales come from trigonometry and may be a rounding step away from 1, so they are
  // copied here and checked with a tolerance below. The other 14 entries must match exactly.
  expected._11 = m._11;
  expected._22 = m._22;
  expected._33 = 100.0f / 99.0f;
  expected._34 = 1;
  expected._43 = -100.0f / 99.0f;
  EXPECT_TRUE(SameBits(m, expected));
  EXPECT_FLOAT_EQ(m._11, 1);
  EXPECT_EQ(m._11, m._22);
}

TEST(MathMatrix, ProjectionScalesWidthByTheAspect) {
  D3DMATRIX m;
  ASSERT_EQ(SetProjectionMatrix(m, std::numbers::pi_v<float> / 3, 0.75f, 2, 10), win::S_OK);
  EXPECT_FLOAT_EQ(m._22, 1 / std::tan(std::numbers::pi_v<float> / 6));
  EXPECT_FLOAT_EQ(m._11, 0.75f * m._22);
  EXPECT_FLOAT_EQ(m._43, -2 * 10.0f / 8.0f);
}

struct RotationCase {
  void (*set)(D3DMATRIX&, float);
  D3DVECTOR in, out;
};

// Each case is a quarter turn: y goes to z about x, z to x about y, and x to y about z.
TEST(MathMatrix, RotationsAreLeftHanded) {
  const RotationCase cases[] = {
      {SetRotateXMatrix, {0, 1, 0}, {0, 0, 1}},
      {SetRotateYMatrix, {0, 0, 1}, {1, 0, 0}},
      {SetRotateZMatrix, {1, 0, 0}, {0, 1, 0}},
  };
  for (const RotationCase& c : cases) {
    D3DMATRIX m = Filled(7);
    c.set(m, std::numbers::pi_v<float> / 2);
    const D3DVECTOR out = Transform(c.in, m);
    EXPECT_NEAR(out.x, c.out.x, 1e-6);
    EXPECT_NEAR(out.y, c.out.y, 1e-6);
    EXPECT_NEAR(out.z, c.out.z, 1e-6);
    EXPECT_EQ(m._44, 1);
    EXPECT_EQ(m._41, 0);
  }
  D3DMATRIX zero = Filled(7);
  SetRotateYMatrix(zero, 0);
  // Compared by value because the negated sine of zero may be -0.
  EXPECT_TRUE(SameValues(zero, IdentityMatrix));
}

TEST(MathMatrix, TranslationFillsTheFourthRow) {
  D3DMATRIX expected = IdentityMatrix;
  expected._41 = 1, expected._42 = -2, expected._43 = 3;
  EXPECT_TRUE(SameBits(TranslationMatrix(MakeVector(1, -2, 3)), expected));
}

// Multiplying by 1 and adding zeros is exact, so even these fractional entries must come back with
// the same bits.
TEST(MathMatrix, MultiplyByIdentityOnEitherSide) {
  D3DMATRIX a;
  for (int i = 0; i < 16; ++i) a.at(i / 4, i % 4) = 0.1f * static_cast<float>(i) - 0.7f;
  EXPECT_TRUE(SameBits(MatrixMultiply(a, IdentityMatrix), a));
  EXPECT_TRUE(SameBits(MatrixMultiply(IdentityMatrix, a), a));
}

// The order matters here: translating first would move the point to (11, 0, 0), and the turn would
// then give (0, 0, -11).
TEST(MathMatrix, MultiplyAppliesTheSecondOperandFirst) {
  const D3DMATRIX t = TranslationMatrix(MakeVector(10, 0, 0));
  D3DMATRIX r;
  SetRotateYMatrix(r, std::numbers::pi_v<float> / 2);
  // Rotating (1, 0, 0) about y gives (0, 0, -1); translating that gives (10, 0, -1).
  const D3DVECTOR p = Transform(MakeVector(1, 0, 0), MatrixMultiply(t, r));
  EXPECT_NEAR(p.x, 10, 1e-6);
  EXPECT_NEAR(p.y, 0, 1e-6);
  EXPECT_NEAR(p.z, -1, 1e-6);
}

// The product must be complete before a is overwritten. Translations simply add, giving (5, 7, 9).
TEST(MathMatrix, MultiplyResultMayOverwriteAnOperand) {
  D3DMATRIX a = TranslationMatrix(MakeVector(1, 2, 3));
  const D3DMATRIX b = TranslationMatrix(MakeVector(4, 5, 6));
  a = MatrixMultiply(a, b);
  EXPECT_TRUE(SameBits(a, TranslationMatrix(MakeVector(5, 7, 9))));
}

TEST(MathMatrix, MultiplyRoundsEveryPartialSum) {
  // q11 = 1e8 + 1 - 1e8: after rounding the first partial sum to a float the 1 is lost.
  D3DMATRIX a{}, b{};
  // The first column of a meets the first row of b. Floats near 1e8 are 8 apart, so adding 1
  // changes nothing.
  a._11 = 1e8f, a._21 = 1, a._31 = -1e8f;
  b._11 = 1, b._12 = 1, b._13 = 1;
  EXPECT_EQ(MatrixMultiply(a, b)._11, 0.0f);
  // With the large terms first they cancel before the 1 is added.
  a._11 = 1e8f, a._21 = -1e8f, a._31 = 1;
  EXPECT_EQ(MatrixMultiply(a, b)._11, 1.0f);
}

}  // namespace
}  // namespace wdx
