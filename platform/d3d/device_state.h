// The settable state of a device (render states, texture-stage states, transforms, viewport,
// material, lights) and its translation, once per draw, into the plain records of the vertex,
// clip and pixel stages.
#pragma once

#include <array>
#include <map>

#include "platform/d3d/clip_stage.h"
#include "platform/d3d/d3d.h"
#include "platform/d3d/raster_state.h"
#include "platform/d3d/vertex_stage.h"

namespace d3d {

struct LightSlot {
  D3DLIGHT7 light;
  bool enabled = false;
};

struct DeviceState {
  std::array<DWORD, kRenderStateCount> renderStates{};
  std::array<std::array<DWORD, kTextureStageStateCount>, kMaxTextureStages> stageStates{};
  D3DMATRIX world, view, projection;
  D3DVIEWPORT7 viewport;
  D3DMATERIAL7 material;
  std::map<DWORD, LightSlot> lights;  // sparse: any index may be set

  // The device's initial state; zEnabled tells whether the target had a z-buffer.
  static DeviceState Defaults(bool zEnabled, DWORD width, DWORD height);
};

D3DMATRIX IdentityMatrix();

VertexStageState MakeVertexStage(const DeviceState& state);
ClipStageState MakeClipStage(const DeviceState& state);
// Textures are supplied per stage by the caller (null: none); the rest comes from the states.
PixelState MakePixelState(const DeviceState& state, const std::array<const TextureImage*, 2>& textures);

// A light that LightEnable switches on before any SetLight: white, directional, along +z.
D3DLIGHT7 DefaultLight();

}  // namespace d3d
