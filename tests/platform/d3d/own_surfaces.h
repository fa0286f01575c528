// A device over surfaces of our own DirectDraw layer (rather than the memory doubles): the setting
// in which the device records its drawing and fills it in when the scene ends or the pixels are wanted.
#pragma once

#include <cstdint>

#include "platform/d3d/d3d.h"
#include "platform/ddraw/display_system.h"

namespace d3d::testing {

class OwnSurfaces {
 public:
  explicit OwnSurfaces(int threads = 1);

  // A system-memory surface of 32-bit XRGB pixels with DDSCAPS_* `caps`.
  win::ComPtr<ddraw::IDirectDrawSurface7> CreateSurface(DWORD width, DWORD height, DWORD caps);
  // A 16-bit z-buffer attached to `target`.
  win::ComPtr<ddraw::IDirectDrawSurface7> AttachZBuffer(ddraw::IDirectDrawSurface7* target, DWORD width, DWORD height);
  win::ComPtr<IDirect3DDevice7> CreateDevice(ddraw::IDirectDrawSurface7* target);
  // The windowed primary surface (the screen), showing in `window` (the cooperative window).
  win::ComPtr<ddraw::IDirectDrawSurface7> CreatePrimary(win::Window& window);

 private:
  ddraw::ScopedDisplaySystem machine_;
  win::ComPtr<ddraw::IDirectDraw7> directDraw_;
  win::ComPtr<IDirect3D7> direct3D_;
};

// The raw pixel at (x, y) of a surface of `bytes` bytes per pixel (at most 4), read through a lock.
std::uint32_t WordAt(ddraw::IDirectDrawSurface7* surface, int x, int y, int bytes = 4);
// Fills `rect` of `surface` with the raw `value` by a colour-fill blit.
void Fill(ddraw::IDirectDrawSurface7* surface, std::uint32_t value, win::RECT* rect = nullptr);

}  // namespace d3d::testing
