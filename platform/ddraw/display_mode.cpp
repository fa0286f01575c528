// The DirectDraw object's cooperative level and display modes. In exclusive mode a display mode
// set by the program makes the cooperative window cover the screen in that mode; restoring the
// mode or leaving exclusive mode gives the window back its windowed place.
#include <utility>

#include "platform/ddraw/directdraw.h"
#include "platform/ddraw/pixel_formats.h"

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

bool Offered(const MachineSettings& settings, const DisplayMode& wanted) {
  bool offered = wanted == settings.desktopMode;
  for (const DisplayMode& mode : settings.fullScreenModes) offered = offered || mode == wanted;
  return offered;
}

}  // namespace

// A program that leaves without restoring the display mode gets the desktop back anyway. Its window
// is not touched: a window handle is a plain pointer here, and the window may be gone already.
DirectDraw::~DirectDraw() {
  if (device_->changedMode) device_->display->ChangeMode(device_->display->Settings().desktopMode);
}

bool DirectDraw::EnterFullScreenWindow(const DisplayMode& mode) {
  HWND window = device_->window;
  if (!window->EnterFullScreen(static_cast<int>(mode.width), static_cast<int>(mode.height),
                               static_cast<int>(mode.bitsPerPixel))) {
    return false;
  }
  device_->fullScreenWindow = window;
  return true;
}

void DirectDraw::LeaveFullScreenWindow() {
  if (HWND window = std::exchange(device_->fullScreenWindow, nullptr)) window->LeaveFullScreen();
}

HRESULT DirectDraw::SetCooperativeLevel(HWND window, DWORD flags) {
  if (HRESULT fault = device_->Fault("IDirectDraw7::SetCooperativeLevel"); fault != DD_OK) return fault;
  const bool exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
  const bool fullScreen = (flags & DDSCL_FULLSCREEN) != 0;
  const bool normal = (flags & DDSCL_NORMAL) != 0;
  if (exclusive != fullScreen || exclusive == normal) return DDERR_INVALIDPARAMS;
  if (exclusive && !window) return DDERR_INVALIDPARAMS;
  if (!exclusive || window != device_->fullScreenWindow) LeaveFullScreenWindow();
  device_->window = window;
  device_->exclusive = exclusive;
  device_->cooperativeSet = true;
  // A mode set before exclusive mode was taken: the window now covers the screen in it.
  if (exclusive && device_->displayModeSet && !device_->fullScreenWindow &&
      !EnterFullScreenWindow(device_->display->CurrentMode())) {
    device_->exclusive = false;
    return DDERR_CURRENTLYNOTAVAIL;
  }
  return DD_OK;
}

HRESULT DirectDraw::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD, DWORD) {
  if (HRESULT fault = device_->Fault("IDirectDraw7::SetDisplayMode"); fault != DD_OK) return fault;
  if (!device_->cooperativeSet) return DDERR_NOCOOPERATIVELEVELSET;
  const DisplayMode wanted{width, height, bitsPerPixel};
  const MachineSettings& settings = device_->display->Settings();
  if (!Offered(settings, wanted)) return DDERR_INVALIDMODE;
  // The window goes first: a mode the window system refuses leaves the screen and its surfaces alone.
  if (device_->exclusive && !EnterFullScreenWindow(wanted)) return DDERR_INVALIDMODE;
  device_->display->ChangeMode(wanted);
  device_->changedMode = !(wanted == settings.desktopMode);
  device_->displayModeSet = true;
  return DD_OK;
}

HRESULT DirectDraw::RestoreDisplayMode() {
  if (HRESULT fault = device_->Fault("IDirectDraw7::RestoreDisplayMode"); fault != DD_OK) return fault;
  if (device_->changedMode) device_->display->ChangeMode(device_->display->Settings().desktopMode);
  device_->changedMode = false;
  device_->displayModeSet = false;
  LeaveFullScreenWindow();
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

}  // namespace ddraw
