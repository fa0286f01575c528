// A Direct3D device double for the component tests: keeps the state the components set, answers
// the Get calls from it, and records every light and draw call with the state in force.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/d3d/d3d.h"

namespace wdx::testing {

// Holds what the component tests inspect after a component has drawn. FakeDevice keeps the current
// state in public maps and fields that its Set calls fill and a test may also fill or read
// directly. Each draw call freezes part of that state, with copies of its vertices and indices,
// into one DrawCall, so later state changes don't alter draws already recorded. Calls the double
// has no use for are answered inline with a fixed result.
struct DrawCall {
  bool indexed = false;
  win::DWORD type = 0, fvf = 0, vertexCount = 0, indexCount = 0, flags = 0;
  std::vector<d3d::D3DVERTEX> vertices;
  std::vector<std::uint16_t> indices;
  // State in force at the call.
  d3d::D3DMATERIAL7 material;
  // A borrowed pointer with no reference held: good for comparing identity, but not for use once
  // the surface may be gone.
  ddraw::IDirectDrawSurface7* texture = nullptr;
  d3d::D3DMATRIX world;
  win::DWORD alphaBlend = 0;
};

// Reference counted through ComObject. The component fixture attaches the new object to the host's
// ComPtr, which then owns it, and keeps a plain pointer for inspection.
class FakeDevice : public win::ComObject<d3d::IDirect3DDevice7> {
 public:
  FakeDevice() = default;

  // One list for all kinds of call, so a test can check their order against each other. GetLight,
  // GetLightEnable and the inline methods below add nothing to it.
  std::vector<std::string> calls;  // "SetLight 1", "LightEnable 0 -1", "Draw", ...
  std::vector<DrawCall> draws;
  std::map<win::DWORD, d3d::D3DLIGHT7> lights;
  std::map<win::DWORD, win::BOOL> enabled;
  // A state that was never set reads back as 0, and reading it adds that entry.
  std::map<win::DWORD, win::DWORD> renderStates;
  std::map<win::DWORD, d3d::D3DMATRIX> transforms;
  d3d::D3DMATERIAL7 material;
  ddraw::IDirectDrawSurface7* texture = nullptr;

  win::HRESULT QueryInterface(win::REFIID, void**) override { return win::E_NOINTERFACE; }
  win::HRESULT GetCaps(d3d::D3DDEVICEDESC7*) override { return win::E_NOTIMPL; }
  win::HRESULT EnumTextureFormats(d3d::LPD3DENUMPIXELFORMATSCALLBACK, void*) override { return win::E_NOTIMPL; }
  win::HRESULT BeginScene() override { return win::S_OK; }
  win::HRESULT EndScene() override { return win::S_OK; }
  win::HRESULT GetDirect3D(d3d::IDirect3D7**) override { return win::E_NOTIMPL; }
  win::HRESULT Clear(win::DWORD, d3d::D3DRECT*, win::DWORD, d3d::D3DCOLOR, float, win::DWORD) override {
    return win::S_OK;
  }
  win::HRESULT SetTransform(win::DWORD state, d3d::D3DMATRIX* m) override;
  win::HRESULT GetTransform(win::DWORD state, d3d::D3DMATRIX* m) override;
  win::HRESULT SetViewport(d3d::D3DVIEWPORT7*) override { return win::S_OK; }
  // Succeeds without writing to the caller's struct, which keeps whatever it held before.
  win::HRESULT GetViewport(d3d::D3DVIEWPORT7*) override { return win::S_OK; }
  win::HRESULT SetMaterial(d3d::D3DMATERIAL7* m) override;
  win::HRESULT GetMaterial(d3d::D3DMATERIAL7* m) override;
  win::HRESULT SetLight(win::DWORD index, d3d::D3DLIGHT7* light) override;
  win::HRESULT GetLight(win::DWORD index, d3d::D3DLIGHT7* light) override;
  win::HRESULT LightEnable(win::DWORD index, win::BOOL enable) override;
  win::HRESULT GetLightEnable(win::DWORD index, win::BOOL* enable) override;
  win::HRESULT SetRenderState(win::DWORD state, win::DWORD value) override;
  win::HRESULT GetRenderState(win::DWORD state, win::DWORD* value) override;
  win::HRESULT SetTextureStageState(win::DWORD, win::DWORD, win::DWORD) override { return win::S_OK; }
  win::HRESULT GetTextureStageState(win::DWORD, win::DWORD, win::DWORD*) override { return win::S_OK; }
  win::HRESULT SetTexture(win::DWORD stage, ddraw::IDirectDrawSurface7* surface) override;
  win::HRESULT GetTexture(win::DWORD stage, ddraw::IDirectDrawSurface7** surface) override;
  win::HRESULT DrawPrimitive(win::DWORD type, win::DWORD fvf, void* vertices, win::DWORD count,
                             win::DWORD flags) override;
  win::HRESULT DrawIndexedPrimitive(win::DWORD type, win::DWORD fvf, void* vertices, win::DWORD vertexCount,
                                    win::WORD* indices, win::DWORD indexCount, win::DWORD flags) override;

 private:
  DrawCall StateNow() const;
};

}  // namespace wdx::testing
