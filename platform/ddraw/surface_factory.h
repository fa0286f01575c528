// CreateSurface: checks a description and builds the surface with everything that comes with it
// (flip chain, mip-map levels), placing it in video or system memory.
#pragma once

#include <memory>

#include "platform/ddraw/device_state.h"

namespace ddraw {

HRESULT CreateSurfaceFor(const std::shared_ptr<DeviceState>& device, const DDSURFACEDESC2* desc,
                         IDirectDrawSurface7** surface);
// The primary surface (desc and caps already read by CreateSurfaceFor).
HRESULT CreatePrimary(const std::shared_ptr<DeviceState>& device, const DDSURFACEDESC2& desc, DDSCAPS2 caps,
                      IDirectDrawSurface7** out);

// Largest width or height of a surface: keeps every allocation bounded.
constexpr DWORD kMaxSurfaceSide = 16384;

}  // namespace ddraw
