// The Direct3D device double of the component tests.
#include "tests/wdx/fake_device.h"

namespace wdx::testing {

// Acts as a Direct3D device without drawing: each setter here copies its argument into a public
// map or field and logs a line in calls, and the getters answer from that same storage. StateNow
// gathers material, texture, world matrix and blend flag into a DrawCall, which the two draw
// methods complete with their arguments and append to draws. State must therefore be set before
// the draw that should show it. Every method here returns S_OK.
win::HRESULT FakeDevice::SetTransform(win::DWORD state, d3d::D3DMATRIX* m) {
  transforms[state] = *m;
  calls.push_back("SetTransform " + std::to_string(state));
  return win::S_OK;
}

// Looks the state up with count first, so reading a transform that was never set yields a default
// matrix without adding an entry to transforms.
win::HRESULT FakeDevice::GetTransform(win::DWORD state, d3d::D3DMATRIX* m) {
  *m = transforms.count(state) ? transforms[state] : d3d::D3DMATRIX{};
  calls.push_back("GetTransform " + std::to_string(state));
  return win::S_OK;
}

win::HRESULT FakeDevice::SetMaterial(d3d::D3DMATERIAL7* m) {
  material = *m;
  calls.push_back("SetMaterial");
  return win::S_OK;
}

win::HRESULT FakeDevice::GetMaterial(d3d::D3DMATERIAL7* m) {
  *m = material;
  calls.push_back("GetMaterial");
  return win::S_OK;
}

win::HRESULT FakeDevice::SetLight(win::DWORD index, d3d::D3DLIGHT7* light) {
  lights[index] = *light;
  calls.push_back("SetLight " + std::to_string(index));
  return win::S_OK;
}

// Not logged in calls. The index operator adds a default light for an unknown index, so after a
// read lights also holds that key.
win::HRESULT FakeDevice::GetLight(win::DWORD index, d3d::D3DLIGHT7* light) {
  *light = lights[index];
  return win::S_OK;
}

win::HRESULT FakeDevice::LightEnable(win::DWORD index, win::BOOL enable) {
  enabled[index] = enable;
  // The flag is logged as the number passed in: LightEnable(0, -1) gives "LightEnable 0 -1", not a
  // normalised 1.
  calls.push_back("LightEnable " + std::to_string(index) + " " + std::to_string(enable));
  return win::S_OK;
}

win::HRESULT FakeDevice::GetLightEnable(win::DWORD index, win::BOOL* enable) {
  *enable = enabled[index];
  return win::S_OK;
}

win::HRESULT FakeDevice::SetRenderState(win::DWORD state, win::DWORD value) {
  renderStates[state] = value;
  calls.push_back("SetRenderState " + std::to_string(state) + " " + std::to_string(value));
  return win::S_OK;
}

win::HRESULT FakeDevice::GetRenderState(win::DWORD state, win::DWORD* value) {
  *value = renderStates[state];
  calls.push_back("GetRenderState " + std::to_string(state));
  return win::S_OK;
}

win::HRESULT FakeDevice::SetTexture(win::DWORD stage, ddraw::IDirectDrawSurface7* surface) {
  // Only stage 0 is remembered, and without AddRef, so the surface must outlive its use here.
  // Other stages leave just a log line.
  if (stage == 0) texture = surface;
  calls.push_back("SetTexture " + std::to_string(stage));
  return win::S_OK;
}

win::HRESULT FakeDevice::GetTexture(win::DWORD stage, ddraw::IDirectDrawSurface7** surface) {
  // The caller owns the reference it is handed.
  *surface = stage == 0 ? texture : nullptr;
  if (*surface) (*surface)->AddRef();
  calls.push_back("GetTexture " + std::to_string(stage));
  return win::S_OK;
}

DrawCall FakeDevice::StateNow() const {
  DrawCall draw;
  draw.material = material;
  draw.texture = texture;
  auto world = transforms.find(d3d::D3DTRANSFORMSTATE_WORLD);
  if (world != transforms.end()) draw.world = world->second;
  // find, unlike the index operator, works in a const method; a state never set leaves the
  // DrawCall default of 0.
  auto blend = renderStates.find(d3d::D3DRENDERSTATE_ALPHABLENDENABLE);
  if (blend != renderStates.end()) draw.alphaBlend = blend->second;
  return draw;
}

win::HRESULT FakeDevice::DrawPrimitive(win::DWORD type, win::DWORD fvf, void* vertices, win::DWORD count,
                                       win::DWORD flags) {
  DrawCall draw = StateNow();
  draw.type = type, draw.fvf = fvf, draw.vertexCount = count, draw.flags = flags;
  const auto* first = static_cast<const d3d::D3DVERTEX*>(vertices);
  // Copies the vertices, so the caller may reuse its buffer after the call. They are read as
  // D3DVERTEX whatever fvf says.
  draw.vertices.assign(first, first + count);
  draws.push_back(draw);
  calls.push_back("DrawPrimitive");
  return win::S_OK;
}

win::HRESULT FakeDevice::DrawIndexedPrimitive(win::DWORD type, win::DWORD fvf, void* vertices, win::DWORD vertexCount,
                                              win::WORD* indices, win::DWORD indexCount, win::DWORD flags) {
  DrawCall draw = StateNow();
  draw.indexed = true;
  draw.type = type, draw.fvf = fvf, draw.vertexCount = vertexCount, draw.indexCount = indexCount, draw.flags = flags;
  const auto* first = static_cast<const d3d::D3DVERTEX*>(vertices);
  draw.vertices.assign(first, first + vertexCount);
  draw.indices.assign(indices, indices + indexCount);
  draws.push_back(draw);
  calls.push_back("DrawIndexedPrimitive");
  return win::S_OK;
}

}  // namespace wdx::testing
