// Vector, matrix, colour and material helpers. Every intermediate is a double; the cast to float
// marks each point where the result is stored, which is where single-precision rounding happens.
#include "wdx/common/dx_math.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace wdx {

namespace {

float Store(double value) { return static_cast<float>(value); }

// Round half to even, as the FPU's default mode does. A NaN or a value beyond 64 bits yields the
// FPU's "integer indefinite" instead of undefined behaviour.
std::int64_t RoundHalfEven(double value) {
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (!(value > -kLimit && value < kLimit)) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(std::nearbyint(value));
}

constexpr double kDegenerate = 1e-6;

// Length of worldUp's part orthogonal to view; fills up with that part.
float OrthogonalPart(const D3DVECTOR& worldUp, const D3DVECTOR& view, D3DVECTOR& up) {
  up = VecSub(worldUp, VecScale(view, VecDot(worldUp, view)));
  return VecLength(up);
}

}  // namespace

D3DVECTOR MakeVector(float x, float y, float z) { return D3DVECTOR{x, y, z}; }

TD3DVertex MakeVertex(const D3DVECTOR& p, const D3DVECTOR& n, float tu, float tv) {
  return TD3DVertex{p.x, p.y, p.z, n.x, n.y, n.z, tu, tv};
}

D3DVECTOR VecAdd(const D3DVECTOR& a, const D3DVECTOR& b) {
  return {Store(double(a.x) + b.x), Store(double(a.y) + b.y), Store(double(a.z) + b.z)};
}

D3DVECTOR VecSub(const D3DVECTOR& a, const D3DVECTOR& b) {
  return {Store(double(a.x) - b.x), Store(double(a.y) - b.y), Store(double(a.z) - b.z)};
}

D3DVECTOR VecScale(const D3DVECTOR& v, float s) {
  return {Store(double(v.x) * s), Store(double(v.y) * s), Store(double(v.z) * s)};
}

D3DVECTOR VecDivide(const D3DVECTOR& v, float s) {
  return {Store(double(v.x) / s), Store(double(v.y) / s), Store(double(v.z) / s)};
}

float VecLength(const D3DVECTOR& v) {
  return Store(std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z));
}

D3DVECTOR VecNormalize(const D3DVECTOR& v) { return VecDivide(v, VecLength(v)); }

float VecDot(const D3DVECTOR& a, const D3DVECTOR& b) {
  return Store(double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z);
}

D3DVECTOR VecCross(const D3DVECTOR& a, const D3DVECTOR& b) {
  return {Store(double(a.y) * b.z - double(a.z) * b.y), Store(double(a.z) * b.x - double(a.x) * b.z),
          Store(double(a.x) * b.y - double(a.y) * b.x)};
}

D3DCOLOR ColorFromRGBA(float r, float g, float b, float a) {
  // Shifts happen in 64 bits and the sum is cut to 32, which is what lets channels spill.
  const std::uint64_t packed = (static_cast<std::uint64_t>(RoundHalfEven(double(a) * 255)) << 24) |
                               (static_cast<std::uint64_t>(RoundHalfEven(double(r) * 255)) << 16) |
                               (static_cast<std::uint64_t>(RoundHalfEven(double(g) * 255)) << 8) |
                               static_cast<std::uint64_t>(RoundHalfEven(double(b) * 255));
  return static_cast<D3DCOLOR>(packed);
}

win::HRESULT SetViewMatrix(D3DMATRIX& m, const D3DVECTOR& eye, const D3DVECTOR& target, const D3DVECTOR& worldUp) {
  D3DVECTOR view = VecSub(target, eye);
  float length = VecLength(view);
  if (length < kDegenerate) return win::E_INVALIDARG;
  view = VecDivide(view, length);

  D3DVECTOR up;
  length = OrthogonalPart(worldUp, view, up);
  // Looking along worldUp: try the y axis, then the z axis as the up direction.
  if (length < kDegenerate) length = OrthogonalPart(MakeVector(0, 1, 0), view, up);
  if (length < kDegenerate) length = OrthogonalPart(MakeVector(0, 0, 1), view, up);
  if (length < kDegenerate) return win::E_INVALIDARG;
  up = VecDivide(up, length);
  const D3DVECTOR right = VecCross(up, view);

  m = IdentityMatrix;
  m._11 = right.x, m._21 = right.y, m._31 = right.z;
  m._12 = up.x, m._22 = up.y, m._32 = up.z;
  m._13 = view.x, m._23 = view.y, m._33 = view.z;
  m._41 = -VecDot(eye, right);
  m._42 = -VecDot(eye, up);
  m._43 = -VecDot(eye, view);
  return win::S_OK;
}

win::HRESULT SetProjectionMatrix(D3DMATRIX& m, float fov, float aspect, float nearPlane, float farPlane) {
  if (std::fabs(double(farPlane) - nearPlane) < 0.01) return win::E_INVALIDARG;
  const double half = double(fov) / 2;
  if (std::fabs(std::sin(half)) < 0.01) return win::E_INVALIDARG;
  const float c = Store(std::cos(half) / std::sin(half));
  const float w = Store(double(aspect) * c);
  const float h = c;
  const float q = Store(double(farPlane) / (double(farPlane) - nearPlane));
  m = D3DMATRIX{};
  m._11 = w;
  m._22 = h;
  m._33 = q;
  m._34 = 1;
  m._43 = Store(-double(q) * nearPlane);
  return win::S_OK;
}

void SetRotateXMatrix(D3DMATRIX& m, float angle) {
  const float c = Store(std::cos(double(angle))), s = Store(std::sin(double(angle)));
  m = IdentityMatrix;
  m._22 = c, m._23 = s, m._32 = -s, m._33 = c;
}

void SetRotateYMatrix(D3DMATRIX& m, float angle) {
  const float c = Store(std::cos(double(angle))), s = Store(std::sin(double(angle)));
  m = IdentityMatrix;
  m._11 = c, m._13 = -s, m._31 = s, m._33 = c;
}

void SetRotateZMatrix(D3DMATRIX& m, float angle) {
  const float c = Store(std::cos(double(angle))), s = Store(std::sin(double(angle)));
  m = IdentityMatrix;
  m._11 = c, m._12 = s, m._21 = -s, m._22 = c;
}

D3DMATRIX TranslationMatrix(const D3DVECTOR& v) {
  D3DMATRIX m = IdentityMatrix;
  m._41 = v.x, m._42 = v.y, m._43 = v.z;
  return m;
}

D3DMATRIX MatrixMultiply(D3DMATRIX a, D3DMATRIX b) {
  // Operands arrive as copies, so the caller may store the result into either of them.
  D3DMATRIX q{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      for (int k = 0; k < 4; ++k) q.at(i, j) = Store(double(q.at(i, j)) + double(a.at(k, j)) * b.at(i, k));
    }
  }
  return q;
}

bool GUIDEqual(const win::GUID& g1, const win::GUID& g2) { return std::memcmp(&g1, &g2, sizeof(win::GUID)) == 0; }

void InitMaterial(D3DMATERIAL7& mat, float r, float g, float b, float a) {
  mat = D3DMATERIAL7{};
  mat.diffuse = {r, g, b, a};
  mat.ambient = {r, g, b, a};
}

}  // namespace wdx
