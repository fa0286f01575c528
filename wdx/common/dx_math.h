// Vector, matrix, colour and material helpers shared by every 3D part of the family. Pure functions:
// arithmetic runs in double precision and every stored result is rounded to a 32-bit float.
#pragma once

#include <cstdint>

#include "platform/d3d/d3dtypes.h"
#include "platform/win/com.h"

namespace wdx {

using TD3DVertex = d3d::D3DVERTEX;
using d3d::D3DCOLOR;
using d3d::D3DMATERIAL7;
using d3d::D3DMATRIX;
using d3d::D3DVECTOR;

// The one identity matrix every routine that starts from the identity copies.
inline constexpr D3DMATRIX IdentityMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

D3DVECTOR MakeVector(float x, float y, float z);
TD3DVertex MakeVertex(const D3DVECTOR& p, const D3DVECTOR& n, float tu, float tv);

D3DVECTOR VecAdd(const D3DVECTOR& a, const D3DVECTOR& b);
D3DVECTOR VecSub(const D3DVECTOR& a, const D3DVECTOR& b);
D3DVECTOR VecScale(const D3DVECTOR& v, float s);
// Division by zero gives infinities or NaN, never a trap.
D3DVECTOR VecDivide(const D3DVECTOR& v, float s);
float VecLength(const D3DVECTOR& v);
D3DVECTOR VecNormalize(const D3DVECTOR& v);
float VecDot(const D3DVECTOR& a, const D3DVECTOR& b);
D3DVECTOR VecCross(const D3DVECTOR& a, const D3DVECTOR& b);

// Packs 0xAARRGGBB from channels in [0, 1], rounding half to even; neither clamps nor masks, so a
// channel outside [0, 1] spills into its neighbours.
D3DCOLOR ColorFromRGBA(float r, float g, float b, float a);

// Both return E_INVALIDARG for degenerate input and then leave m untouched.
win::HRESULT SetViewMatrix(D3DMATRIX& m, const D3DVECTOR& eye, const D3DVECTOR& target, const D3DVECTOR& worldUp);
win::HRESULT SetProjectionMatrix(D3DMATRIX& m, float fov, float aspect, float nearPlane, float farPlane);

void SetRotateXMatrix(D3DMATRIX& m, float angle);
void SetRotateYMatrix(D3DMATRIX& m, float angle);
void SetRotateZMatrix(D3DMATRIX& m, float angle);
D3DMATRIX TranslationMatrix(const D3DVECTOR& v);

// q = b * a: a row vector transformed by q goes through b first, then through a.
D3DMATRIX MatrixMultiply(D3DMATRIX a, D3DMATRIX b);

bool GUIDEqual(const win::GUID& g1, const win::GUID& g2);

// Zeroed material whose diffuse and ambient colours are (r, g, b, a).
void InitMaterial(D3DMATERIAL7& mat, float r, float g, float b, float a);

}  // namespace wdx
