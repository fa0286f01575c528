// A small scene described once, so that our device and an independent fixed-function GL can both
// draw it: draws of D3DVERTEX lists with their world matrix and material, the view and projection,
// the lights, and the few render states the comparison covers. Also the band of pixels along the
// scene's outlines, where the two rasterizers may legitimately disagree by one pixel.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/d3d/d3d.h"
#include "render_harness.h"

namespace d3d::testing {

enum class TextureFilter : std::uint8_t { kPoint, kBilinear };

// One texture for stage 0: texels 0xAARRGGBB, top row first, wrapped in both directions.
struct SceneTexture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> texels;
  TextureFilter filter = TextureFilter::kPoint;
};

struct SceneDraw {
  D3DMATRIX world;
  D3DMATERIAL7 material;
  std::vector<D3DVERTEX> vertices;  // a triangle list
};

struct AgreementScene {
  D3DMATRIX view, projection;
  D3DCOLOR clear = 0xFF303030u;
  bool lighting = true;
  D3DCOLOR ambient = 0;
  std::vector<D3DLIGHT7> lights;
  bool specular = false;
  DWORD cull = D3DCULL_CCW;
  bool depthTest = true;
  bool fog = false;  // linear vertex fog
  D3DCOLOR fogColor = 0;
  float fogStart = 0, fogEnd = 1;
  bool alphaTest = false;
  DWORD alphaFunc = D3DCMP_ALWAYS;
  DWORD alphaRef = 0;
  std::optional<SceneTexture> texture;  // modulated with the diffuse colour
  std::vector<SceneDraw> draws;
};

D3DMATRIX Identity();
// A projection that puts view-space (x, y) on pixel (x, y) of a width x height target, depth z = z.
D3DMATRIX PixelProjection(int width, int height);

// Clears the harness's target and z-buffer and draws the scene into them.
void DrawWithDevice(const AgreementScene& scene, Harness& harness);

// One flag per pixel (row by row): true where the pixel's centre lies within `distance` pixels of
// an outline edge, i.e. an edge that only one triangle of its draw uses. Edges shared inside a draw
// are left out: both sides show the same surface, so which side wins a pixel hardly shows.
std::vector<bool> OutlineBand(const AgreementScene& scene, int width, int height, float distance);

}  // namespace d3d::testing
