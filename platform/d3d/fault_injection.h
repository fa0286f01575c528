// Failure injection for our Direct3D objects: a call fails when a rule of the fault injector of the
// DirectDraw machine the Direct3D object came from fires for it. Calls are named like DirectDraw's
// ("IDirect3D7::CreateDevice", "IDirect3DDevice7::SetViewport"), so one set of rules drives both layers.
// The calls that ask: IDirect3D7::EnumDevices, EnumZBufferFormats and CreateDevice; IDirect3DDevice7::
// GetCaps, EnumTextureFormats, SetViewport, SetMaterial and SetRenderState.
#pragma once

#include <string_view>

#include "platform/d3d/d3d.h"
#include "platform/ddraw/display_system.h"

namespace d3d {

class FaultHook {
 public:
  // A hook that never fails a call.
  FaultHook() = default;
  // The machine's rules; whoever holds the hook keeps the machine alive (the Direct3D object
  // holds its DirectDraw object, which holds the machine).
  explicit FaultHook(ddraw::FaultInjector* rules) : rules_(rules) {}

  // D3D_OK, or the result of the rule that fires for this call.
  HRESULT Check(std::string_view call) const { return rules_ ? rules_->Check(call) : D3D_OK; }

 private:
  ddraw::FaultInjector* rules_ = nullptr;
};

// What our Direct3D object offers besides IDirect3D7: the hook its devices ask too.
class FaultHookOwner {
 public:
  virtual const FaultHook& Faults() const = 0;

 protected:
  ~FaultHookOwner() = default;
};

// The hook of our Direct3D object `direct3D`; a never-failing one for any other object.
const FaultHook& FaultHookOf(IDirect3D7* direct3D);

}  // namespace d3d
