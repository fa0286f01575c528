// The fixed scene of the render benchmark, modelled on the demo's frame: a lit, fogged, textured
// terrain of about 10,000 triangles and sixteen crossed billboards (64 quads, 32 facing the
// camera) that are alpha-tested and colour-keyed, seen from the demo's first camera position.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d/d3dtypes.h"

namespace bench {

constexpr int kFrameWidth = 596;
constexpr int kFrameHeight = 692;

struct Billboard {
  d3d::D3DMATRIX world;
  std::vector<d3d::D3DVERTEX> front, back;  // two triangles each
  bool tree;
};

struct RenderScene {
  std::vector<d3d::D3DVERTEX> terrain;
  std::vector<std::uint16_t> terrainIndices;
  std::vector<Billboard> billboards;
  d3d::D3DMATRIX view, projection;
  d3d::D3DLIGHT7 lights[2];
  d3d::D3DMATERIAL7 material;
  // 256 x 256 texels, 0xAARRGGBB: the terrain (opaque) and the two sprites (black, alpha 0, is transparent).
  std::vector<std::uint32_t> groundTexels, treeTexels, plantTexels;
  static constexpr int kTextureSize = 256;
  static constexpr std::uint32_t kFogColor = 0x00112233;
  static constexpr float kFogStart = -200, kFogEnd = 1200;
};

RenderScene MakeRenderScene();

}  // namespace bench
