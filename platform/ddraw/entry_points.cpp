// DirectDrawEnumerateExA and DirectDrawCreateEx over the current machine.
#include <vector>

#include "platform/ddraw/directdraw.h"
#include "platform/ddraw/display_system.h"

namespace ddraw {

// Serves the two global entry points from the machine that is current when the call starts. Each
// call holds its own shared pointer, so installing another machine from inside the enumeration
// callback does not disturb the running loop. The fault rules are asked before most argument
// checks, and a created object receives the machine and stays with it.
HRESULT DirectDrawEnumerateExA(LPDDENUMCALLBACKEXA callback, void* context, DWORD) {
  const std::shared_ptr<DisplaySystem> display = CurrentDisplaySystem();
  if (HRESULT fault = display->Faults().Check("DirectDrawEnumerateExA"); fault != DD_OK) return fault;
  if (!callback) return DDERR_INVALIDPARAMS;
  // Copies, so the callback gets writable strings and the machine's list cannot change under it.
  std::vector<DriverInfo> drivers = display->Settings().drivers;
  for (DriverInfo& driver : drivers) {
    GUID* guid = driver.hasGuid ? &driver.guid : nullptr;
    // Cancelling ends the loop early but is still a success for the caller.
    if (callback(guid, driver.description.data(), driver.name.data(), context, nullptr) == DDENUMRET_CANCEL) break;
  }
  return DD_OK;
}

HRESULT DirectDrawCreateEx(const GUID* driver, void** object, REFIID iid, win::IUnknown* outer) {
  if (!object) return DDERR_INVALIDPARAMS;
  *object = nullptr;
  std::shared_ptr<DisplaySystem> display = CurrentDisplaySystem();
  if (HRESULT fault = display->Faults().Check("DirectDrawCreateEx"); fault != DD_OK) return fault;
  if (outer || !(iid == IID_IDirectDraw7)) return DDERR_INVALIDPARAMS;
  if (driver) {
    bool known = false;
    // A driver without a GUID cannot match here; it is reached by passing a null driver, which
    // skips the search.
    for (const DriverInfo& info : display->Settings().drivers) known = known || (info.hasGuid && info.guid == *driver);
    if (!known) return DDERR_INVALIDPARAMS;
  }
  *object = static_cast<IDirectDraw7*>(new DirectDraw(std::move(display)));
  return DD_OK;
}

}  // namespace ddraw
