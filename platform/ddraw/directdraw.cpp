// The DirectDraw object's calls. Surfaces and their chains are made in surface_factory.cpp.
#include "platform/ddraw/directdraw.h"

#include "platform/ddraw/clipper.h"
#include "platform/ddraw/palette.h"
#include "platform/ddraw/pixel_formats.h"
#include "platform/ddraw/surface_factory.h"

namespace ddraw {
namespace {

constexpr DWORD kRefreshRate = 60;

DDSURFACEDESC2 ModeDescription(const DisplayMode& mode) {
  DDSURFACEDESC2 desc;
  desc.dwSize = kSurfaceDescSize;
  desc.dwFlags = DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
  desc.dwWidth = mode.width;
  desc.dwHeight = mode.height;
  desc.lPitch = static_cast<LONG>(RowPitch(mode.width, static_cast<int>(mode.bitsPerPixel)));
  desc.dwRefreshRate = kRefreshRate;
  desc.ddpfPixelFormat = DisplayPixelFormat(mode.bitsPerPixel);
  return desc;
}

bool PassesFilter(const DDSURFACEDESC2* filter, const DisplayMode& mode) {
  if (!filter) return true;
  if ((filter->dwFlags & DDSD_WIDTH) && filter->dwWidth != mode.width) return false;
  if ((filter->dwFlags & DDSD_HEIGHT) && filter->dwHeight != mode.height) return false;
  if ((filter->dwFlags & DDSD_PIXELFORMAT) && filter->ddpfPixelFormat.dwRGBBitCount != mode.bitsPerPixel) return false;
  return true;
}

}  // namespace

DirectDraw::DirectDraw(std::shared_ptr<DisplaySystem> display)
    : device_(std::make_shared<DeviceState>(display)), live_(std::move(display)) {}

// A program that leaves without restoring the display mode gets the desktop back anyway.
DirectDraw::~DirectDraw() {
  if (device_->changedMode) device_->display->ChangeMode(device_->display->Settings().desktopMode);
}

HRESULT DirectDraw::QueryInterface(REFIID iid, void** object) {
  if (!object) return DDERR_INVALIDPARAMS;
  *object = nullptr;
  if (HRESULT fault = device_->Fault("IDirectDraw7::QueryInterface"); fault != DD_OK) return fault;
  if (iid == win::IID_IUnknown || iid == IID_IDirectDraw7) {
    AddRef();
    *object = static_cast<IDirectDraw7*>(this);
    return DD_OK;
  }
  const Direct3DProvider& provider = device_->display->Direct3D();
  if (iid == IID_IDirect3D7 && provider) return provider(this, object);
  return win::E_NOINTERFACE;
}

HRESULT DirectDraw::SetCooperativeLevel(HWND window, DWORD flags) {
  if (HRESULT fault = device_->Fault("IDirectDraw7::SetCooperativeLevel"); fault != DD_OK) return fault;
  const bool exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
  const bool fullScreen = (flags & DDSCL_FULLSCREEN) != 0;
  const bool normal = (flags & DDSCL_NORMAL) != 0;
  if (exclusive != fullScreen || exclusive == normal) return DDERR_INVALIDPARAMS;
  if (exclusive && !window) return DDERR_INVALIDPARAMS;
  device_->window = window;
  device_->exclusive = exclusive;
  device_->cooperativeSet = true;
  return DD_OK;
}

HRESULT DirectDraw::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD, DWORD) {
  if (HRESULT fault = device_->Fault("IDirectDraw7::SetDisplayMode"); fault != DD_OK) return fault;
  if (!device_->cooperativeSet) return DDERR_NOCOOPERATIVELEVELSET;
  const DisplayMode wanted{width, height, bitsPerPixel};
  const MachineSettings& settings = device_->display->Settings();
  bool offered = wanted == settings.desktopMode;
  for (const DisplayMode& mode : settings.fullScreenModes) offered = offered || mode == wanted;
  if (!offered) return DDERR_INVALIDMODE;
  device_->display->ChangeMode(wanted);
  device_->changedMode = !(wanted == settings.desktopMode);
  return DD_OK;
}

HRESULT DirectDraw::RestoreDisplayMode() {
  if (HRESULT fault = device_->Fault("IDirectDraw7::RestoreDisplayMode"); fault != DD_OK) return fault;
  if (device_->changedMode) device_->display->ChangeMode(device_->display->Settings().desktopMode);
  device_->changedMode = false;
  return DD_OK;
}

HRESULT DirectDraw::GetDisplayMode(DDSURFACEDESC2* desc) {
  if (HRESULT fault = device_->Fault("IDirectDraw7::GetDisplayMode"); fault != DD_OK) return fault;
  if (!desc || desc->dwSize != kSurfaceDescSize) return DDERR_INVALIDPARAMS;
  *desc = ModeDescription(device_->display->CurrentMode());
  return DD_OK;
}

HRESULT DirectDraw::EnumDisplayModes(DWORD, DDSURFACEDESC2* filter, void* context, LPDDENUMMODESCALLBACK2 callback) {
  if (HRESULT fault = device_->Fault("IDirectDraw7::EnumDisplayModes"); fault != DD_OK) return fault;
  if (!callback) return DDERR_INVALIDPARAMS;
  if (filter && filter->dwSize != kSurfaceDescSize) return DDERR_INVALIDPARAMS;
  for (const DisplayMode& mode : device_->display->Settings().fullScreenModes) {
    if (!PassesFilter(filter, mode)) continue;
    DDSURFACEDESC2 desc = ModeDescription(mode);
    if (callback(&desc, context) == DDENUMRET_CANCEL) break;
  }
  return DD_OK;
}

HRESULT DirectDraw::GetCaps(DDCAPS* driverCaps, DDCAPS* emulationCaps) {
  if (HRESULT fault = device_->Fault("IDirectDraw7::GetCaps"); fault != DD_OK) return fault;
  if (!driverCaps && !emulationCaps) return DDERR_INVALIDPARAMS;
  if ((driverCaps && driverCaps->dwSize != kCapsSize) || (emulationCaps && emulationCaps->dwSize != kCapsSize)) {
    return DDERR_INVALIDPARAMS;
  }
  const MachineSettings& settings = device_->display->Settings();
  if (driverCaps) {
    *driverCaps = settings.hardwareCaps;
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

HRESULT DirectDraw::TestCooperativeLevel() { return device_->cooperativeSet ? DD_OK : DDERR_NOCOOPERATIVELEVELSET; }

}  // namespace ddraw
