// The DirectDraw object's calls. Surfaces and their chains are made in surface_factory.cpp, the
// cooperative level and display modes are handled in display_mode.cpp.
#include "platform/ddraw/directdraw.h"

#include "platform/ddraw/clipper.h"
#include "platform/ddraw/palette.h"
#include "platform/ddraw/surface_factory.h"

namespace ddraw {

// Answers a DirectDraw object's identity, capability and memory queries and passes surface and
// palette creation on to factory functions. Created objects are given the shared DeviceState, not
// this object, so they see the same cooperative level and display. Members initialize in
// declaration order, so device_ copies display before live_ moves it away.
DirectDraw::DirectDraw(std::shared_ptr<DisplaySystem> display)
    : device_(std::make_shared<DeviceState>(display)), live_(std::move(display)) {}

HRESULT DirectDraw::QueryInterface(REFIID iid, void** object) {
  if (!object) return DDERR_INVALIDPARAMS;
  *object = nullptr;
  // The output is already null here, so an injected fault cannot leave a stale pointer with the
  // caller.
  if (HRESULT fault = device_->Fault("IDirectDraw7::QueryInterface"); fault != DD_OK) return fault;
  if (iid == win::IID_IUnknown || iid == IID_IDirectDraw7) {
    AddRef();
    *object = static_cast<IDirectDraw7*>(this);
    return DD_OK;
  }
  const Direct3DProvider& provider = device_->display->Direct3D();
  // The provider stores its own new reference, so there is no AddRef on this path.
  if (iid == IID_IDirect3D7 && provider) return provider(this, object);
  return win::E_NOINTERFACE;
}

HRESULT DirectDraw::GetCaps(DDCAPS* driverCaps, DDCAPS* emulationCaps) {
  if (HRESULT fault = device_->Fault("IDirectDraw7::GetCaps"); fault != DD_OK) return fault;
  if (!driverCaps && !emulationCaps) return DDERR_INVALIDPARAMS;
  // Both sizes are checked before either record is written: a bad emulationCaps leaves driverCaps
  // untouched.
  if ((driverCaps && driverCaps->dwSize != kCapsSize) || (emulationCaps && emulationCaps->dwSize != kCapsSize)) {
    return DDERR_INVALIDPARAMS;
  }
  const MachineSettings& settings = device_->display->Settings();
  if (driverCaps) {
    *driverCaps = settings.hardwareCaps;
    // The copy above replaced the whole record, dwSize included, so the size is put back and the
    // memory figures are filled in after it.
    driverCaps->dwSize = kCapsSize;
    driverCaps->dwVidMemTotal = settings.videoMemoryBytes;
    driverCaps->dwVidMemFree = device_->display->VideoMemoryFree();
  }
  if (emulationCaps) {
    *emulationCaps = settings.emulationCaps;
    emulationCaps->dwSize = kCapsSize;
  }
  return DD_OK;
}

HRESULT DirectDraw::GetAvailableVidMem(DDSCAPS2* caps, DWORD* total, DWORD* free) {
  if (HRESULT fault = device_->Fault("IDirectDraw7::GetAvailableVidMem"); fault != DD_OK) return fault;
  // caps must be present, but its bits are not read: every kind of memory gets the same figures.
  if (!caps) return DDERR_INVALIDPARAMS;
  if (total) *total = device_->display->Settings().videoMemoryBytes;
  if (free) *free = device_->display->VideoMemoryFree();
  return DD_OK;
}

HRESULT DirectDraw::CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** surface, win::IUnknown* outer) {
  if (outer) return DDERR_INVALIDPARAMS;  // aggregation is not offered
  return CreateSurfaceFor(device_, desc, surface);
}

HRESULT DirectDraw::CreateClipper(DWORD flags, IDirectDrawClipper** clipper, win::IUnknown* outer) {
  if (!clipper) return DDERR_INVALIDPARAMS;
  *clipper = nullptr;
  if (HRESULT fault = device_->Fault("IDirectDraw7::CreateClipper"); fault != DD_OK) return fault;
  // Checked after the output is cleared, so a refused request still yields a null clipper.
  if (outer || flags != 0) return DDERR_INVALIDPARAMS;
  *clipper = new Clipper(device_);
  return DD_OK;
}

HRESULT DirectDraw::CreatePalette(DWORD flags, PALETTEENTRY* entries, IDirectDrawPalette** palette, win::IUnknown* outer) {
  if (outer) return DDERR_INVALIDPARAMS;
  return CreatePaletteFor(device_, flags, entries, palette);
}

// Surfaces restore themselves on Restore; nothing here keeps a list of them.
HRESULT DirectDraw::RestoreAllSurfaces() { return DDERR_UNSUPPORTED; }

// Tells only whether a level has been recorded; the display mode and lost surfaces play no part.
HRESULT DirectDraw::TestCooperativeLevel() { return device_->cooperativeSet ? DD_OK : DDERR_NOCOOPERATIVELEVELSET; }

}  // namespace ddraw
