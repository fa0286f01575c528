// The DirectDraw object: cooperative level, display modes, capabilities, video memory and the
// factory of surfaces, clippers and palettes; QueryInterface reaches Direct3D through the
// machine's provider.
#pragma once

#include <memory>

#include "platform/ddraw/device_state.h"

namespace ddraw {

class DirectDraw final : public win::ComObject<IDirectDraw7> {
 public:
  explicit DirectDraw(std::shared_ptr<DisplaySystem> display);
  ~DirectDraw() override;

  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** clipper, win::IUnknown* outer) override;
  HRESULT CreatePalette(DWORD flags, PALETTEENTRY* entries, IDirectDrawPalette** palette, win::IUnknown* outer) override;
  HRESULT CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** surface, win::IUnknown* outer) override;
  HRESULT EnumDisplayModes(DWORD flags, DDSURFACEDESC2* filter, void* context, LPDDENUMMODESCALLBACK2 callback) override;
  HRESULT GetCaps(DDCAPS* driverCaps, DDCAPS* emulationCaps) override;
  HRESULT GetDisplayMode(DDSURFACEDESC2* desc) override;
  HRESULT GetAvailableVidMem(DDSCAPS2* caps, DWORD* total, DWORD* free) override;
  HRESULT RestoreDisplayMode() override;
  HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
  HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate, DWORD flags) override;
  HRESULT RestoreAllSurfaces() override;
  HRESULT TestCooperativeLevel() override;

 private:
  // The cooperative window covers the screen while this object holds exclusive mode and a display
  // mode of its own; these put it there and give it back its windowed place.
  bool EnterFullScreenWindow(const DisplayMode& mode);
  void LeaveFullScreenWindow();

  std::shared_ptr<DeviceState> device_;
  LiveToken live_;
};

}  // namespace ddraw
