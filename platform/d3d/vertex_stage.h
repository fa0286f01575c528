// The vertex stage: world-view-projection transform, fixed-function lighting with the material
// and up to eight lights, and vertex fog from the view-space depth. Lights are taken into view
// space once per draw, so every vertex is lit where it stands after the world-view transform.
#pragma once

#include <array>
#include <cstdint>

#include "platform/d3d/d3dtypes.h"
#include "platform/d3d/pipeline_types.h"

namespace d3d {

constexpr int kMaxActiveLights = 8;

enum class FogMode : std::uint8_t { kNone, kExp, kExp2, kLinear };

// One enabled light, in view space, with its cone cosines precomputed.
struct LightSetup {
  std::uint32_t type = 0;
  ColorF diffuse, specular, ambient;
  D3DVECTOR position;   // view space
  D3DVECTOR direction;  // view space, unit length, the way the light shines
  float range = 0;
  float falloff = 0;
  float attenuation0 = 0, attenuation1 = 0, attenuation2 = 0;
  float cosHalfTheta = 0, cosHalfPhi = 0;
};

struct VertexStageState {
  D3DMATRIX worldView;
  D3DMATRIX projection;
  std::array<float, 9> normalMatrix{};  // inverse transpose of worldView's 3x3, row-major
  bool lighting = true;
  bool specular = false;
  ColorF ambient;  // the ambient render state
  D3DMATERIAL7 material;
  std::array<LightSetup, kMaxActiveLights> lights;
  int lightCount = 0;
  FogMode fogMode = FogMode::kNone;
  float fogStart = 0, fogEnd = 1, fogDensity = 1;
};

// Builds the per-draw vertex state from the device's transforms, material and enabled lights.
VertexStageState MakeVertexStageState(const D3DMATRIX& world, const D3DMATRIX& view, const D3DMATRIX& projection,
                                      const D3DMATERIAL7& material, const D3DLIGHT7* const* enabledLights,
                                      int enabledCount);

// Transforms, lights and fogs `count` vertices: four at a time where TakesFourAtATime says so,
// with the very results of ProcessVerticesScalar.
void ProcessVertices(const VertexStageState& state, const D3DVERTEX* in, int count, ClipVertex* out);

// The scalar reference of ProcessVertices, one vertex after the other.
void ProcessVerticesScalar(const VertexStageState& state, const D3DVERTEX* in, int count, ClipVertex* out);

// ProcessVertices in two halves, so that a draw whose triangles mostly lie outside the view lights
// only the vertices it draws. PlaceVertices transforms and fogs every vertex, leaves it unlit
// (white, no specular) and gives its out-code (OutCode of the clip stage) in `codes`;
// LightWantedVertices then lights the vertices flagged in `wanted` (and the others of their
// groups of four). Every vertex it lights comes out as ProcessVertices gives it.
void PlaceVertices(const VertexStageState& state, const D3DVERTEX* in, int count, ClipVertex* out, std::uint8_t* codes);
void LightWantedVertices(const VertexStageState& state, const D3DVERTEX* in, int count, const std::uint8_t* wanted,
                         ClipVertex* out);

// Whether the state's lights and fog are the kinds ProcessFourVertices handles (vertex_lanes.cpp):
// directional and point lights, no fog or linear fog.
bool TakesFourAtATime(const VertexStageState& state);
void ProcessFourVertices(const VertexStageState& state, const D3DVERTEX* in, ClipVertex* out);
// Its two halves, as PlaceVertices and LightWantedVertices take them.
void PlaceFourVertices(const VertexStageState& state, const D3DVERTEX* in, ClipVertex* out, std::uint8_t* codes);
void LightFourVertices(const VertexStageState& state, const D3DVERTEX* in, ClipVertex* out);

// Fog factor (1 = clear, 0 = fog colour) for a view-space depth.
float FogFactor(FogMode mode, float depth, float start, float end, float density);

D3DMATRIX MultiplyMatrices(const D3DMATRIX& a, const D3DMATRIX& b);  // a first, then b (row vectors)

}  // namespace d3d
