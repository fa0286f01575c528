// Direct3D 7's plain records as our layer defines them: vectors, row-major matrices (row vectors,
// left-handed), colours, the D3DVERTEX layout, materials, lights, viewports and clear rectangles.
// Field names and layouts follow what the family's code reads and writes.
#pragma once

#include <cstdint>

#include "platform/win/com.h"

namespace d3d {

using win::DWORD;
using D3DVALUE = float;
using D3DCOLOR = std::uint32_t;  // 0xAARRGGBB

struct D3DVECTOR {
  float x = 0, y = 0, z = 0;
};

// _rc: row r, column c; stored row by row.
struct D3DMATRIX {
  float _11 = 0, _12 = 0, _13 = 0, _14 = 0;
  float _21 = 0, _22 = 0, _23 = 0, _24 = 0;
  float _31 = 0, _32 = 0, _33 = 0, _34 = 0;
  float _41 = 0, _42 = 0, _43 = 0, _44 = 0;

  float& at(int row, int col) { return (&_11)[row * 4 + col]; }
  float at(int row, int col) const { return (&_11)[row * 4 + col]; }
};
static_assert(sizeof(D3DMATRIX) == 64);

// Position, normal, one pair of texture coordinates: the vertex of D3DFVF_VERTEX.
struct D3DVERTEX {
  float x = 0, y = 0, z = 0;
  float nx = 0, ny = 0, nz = 0;
  float tu = 0, tv = 0;
};
static_assert(sizeof(D3DVERTEX) == 32);

struct D3DCOLORVALUE {
  float r = 0, g = 0, b = 0, a = 0;
};

struct D3DMATERIAL7 {
  D3DCOLORVALUE diffuse;
  D3DCOLORVALUE ambient;
  D3DCOLORVALUE specular;
  D3DCOLORVALUE emissive;
  float power = 0;
};
static_assert(sizeof(D3DMATERIAL7) == 68);

enum D3DLIGHTTYPE : std::uint32_t {
  D3DLIGHT_POINT = 1,
  D3DLIGHT_SPOT = 2,
  D3DLIGHT_DIRECTIONAL = 3,
  D3DLIGHT_PARALLELPOINT = 4,
  D3DLIGHT_GLSPOT = 5,
};

struct D3DLIGHT7 {
  std::uint32_t dltType = 0;
  D3DCOLORVALUE dcvDiffuse;
  D3DCOLORVALUE dcvSpecular;
  D3DCOLORVALUE dcvAmbient;
  D3DVECTOR dvPosition;
  D3DVECTOR dvDirection;
  float dvRange = 0;
  float dvFalloff = 0;
  float dvAttenuation0 = 0;
  float dvAttenuation1 = 0;
  float dvAttenuation2 = 0;
  float dvTheta = 0;
  float dvPhi = 0;
};
static_assert(sizeof(D3DLIGHT7) == 104);

struct D3DVIEWPORT7 {
  DWORD dwX = 0;
  DWORD dwY = 0;
  DWORD dwWidth = 0;
  DWORD dwHeight = 0;
  float dvMinZ = 0;
  float dvMaxZ = 1;
};

struct D3DRECT {
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

}  // namespace d3d
