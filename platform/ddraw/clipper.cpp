// Clippers: the window binding.
#include "platform/ddraw/clipper.h"

namespace ddraw {

// Keeps the window handle a clipper is bound to and hands it back on request; the handle starts
// null and is stored as given, without a check.
HRESULT Clipper::QueryInterface(REFIID iid, void** object) {
  if (!object) return DDERR_INVALIDPARAMS;
  *object = nullptr;
  if (!(iid == win::IID_IUnknown) && !(iid == IID_IDirectDrawClipper)) return win::E_NOINTERFACE;
  AddRef();
  *object = static_cast<IDirectDrawClipper*>(this);
  return DD_OK;
}

HRESULT Clipper::SetHWnd(DWORD flags, HWND window) {
  if (HRESULT fault = device_->Fault("IDirectDrawClipper::SetHWnd"); fault != DD_OK) return fault;
  if (flags != 0) return DDERR_INVALIDPARAMS;
  // Null is accepted and clears the binding; a refused call leaves the earlier one.
  window_ = window;
  return DD_OK;
}

HRESULT Clipper::GetHWnd(HWND* window) {
  if (!window) return DDERR_INVALIDPARAMS;
  *window = window_;
  return DD_OK;
}

}  // namespace ddraw
