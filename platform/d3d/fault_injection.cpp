// Finding the fault hook of a Direct3D object.
#include "platform/d3d/fault_injection.h"

namespace d3d {

const FaultHook& FaultHookOf(IDirect3D7* direct3D) {
  static const FaultHook kNeverFails;
  const auto* owner = dynamic_cast<const FaultHookOwner*>(direct3D);
  return owner ? owner->Faults() : kNeverFails;
}

}  // namespace d3d
