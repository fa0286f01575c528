// Lighting only the vertices of the triangles in view: which vertices a draw wants, and that
// those come out as the whole vertex stage gives them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/d3d/clip_stage.h"
#include "platform/d3d/draw_vertices.h"

namespace d3d {
namespace {

// With identity transforms a vertex's clip coordinates are its position (w 1): the view volume is
// -1..1 across and 0..1 deep.
VertexStageState LitIdentityState(const D3DLIGHT7& light) {
  D3DMATRIX identity;
  identity._11 = identity._22 = identity._33 = identity._44 = 1;
  D3DMATERIAL7 material;
  material.diffuse = {0.8f, 0.6f, 0.4f, 1};
  material.ambient = {0.2f, 0.2f, 0.2f, 1};
  const D3DLIGHT7* lights[] = {&light};
  VertexStageState s = MakeVertexStageState(identity, identity, identity, material, lights, 1);
  s.ambient = {0.1f, 0.1f, 0.1f, 0};
  return s;
}

D3DVERTEX At(float x, float y, float z) { return {x, y, z, 0, 0, -1, 0, 0}; }

TEST(DrawVertices, OnlyTheVerticesOfTrianglesNotWhollyOutsideOnePlaneAreLit) {
  D3DLIGHT7 light;
  light.dltType = D3DLIGHT_DIRECTIONAL;
  light.dcvDiffuse = {1, 1, 1, 1};
  light.dvDirection = {0, 0, 1};
  const VertexStageState s = LitIdentityState(light);
  const std::vector<D3DVERTEX> in = {
      At(0, 0, 0.5f),    At(0.5f, 0, 0.5f),  At(0, 0.5f, 0.5f),   // 0-2: inside
      At(2, 0, 0.5f),    At(3, 0, 0.5f),     At(2, 1, 0.5f),      // 3-5: wholly right of the view
      At(0, -0.5f, 0.5f), At(-2, 0, 0.5f),                        // 6-7: with 5, across the view
      At(2, 0.2f, 0.5f), At(-2, 0.2f, 0.5f), At(0, 2, 0.5f),     // 8-10: each outside another plane
      At(0, 0, 0.5f),    At(0, 0, -1),       At(0.2f, 0, -1),     // 11-13: behind the near plane
      At(0.5f, 0.5f, 0.5f),                                       // 14: in no triangle
  };
  const std::vector<std::uint16_t> indices = {0, 1, 2, 3, 4, 5, 5, 6, 7, 8, 9, 10, 12, 13, 12};
  const std::vector<std::uint8_t> expected = {1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0};
  DrawVertices out;
  out.Prepare(40);
  std::fill(out.wanted.begin(), out.wanted.end(), std::uint8_t{1});  // left from an earlier draw
  ProcessDrawVertices(s, in.data(), static_cast<std::uint32_t>(in.size()), indices.data(), 5, out);
  std::vector<ClipVertex> lit(in.size());
  ProcessVertices(s, in.data(), static_cast<int>(in.size()), lit.data());
  for (std::size_t i = 0; i < in.size(); ++i) {
    EXPECT_EQ(out.wanted[i], expected[i]) << "vertex " << i;
    EXPECT_EQ(out.codes[i], OutCode(lit[i])) << "vertex " << i;
    // The wanted ones as the whole stage gives them; every one placed.
    if (expected[i]) {
      EXPECT_EQ(std::memcmp(&out.clip[i], &lit[i], sizeof(ClipVertex)), 0) << "vertex " << i;
    }
    EXPECT_EQ(std::memcmp(&out.clip[i], &lit[i], 4 * sizeof(float)), 0) << "vertex " << i;
  }
  EXPECT_LT(lit[0].diffuse.r, 1.0f) << "the light must change the colour for the test to tell";

  // Without indices the vertices are the triangles in threes.
  DrawVertices listed;
  ProcessDrawVertices(s, in.data(), 15, nullptr, 5, listed);
  const std::vector<std::uint8_t> inThrees = {1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  for (std::size_t i = 0; i < in.size(); ++i) EXPECT_EQ(listed.wanted[i], inThrees[i]) << "vertex " << i;
}

}  // namespace
}  // namespace d3d
