// Record helpers that need DirectDraw's definitions.
#include "wdx/common/dx_records.h"

#include <cstring>

namespace wdx {

bool NotStillDrawing(win::HRESULT hr) { return hr != ddraw::DDERR_WASSTILLDRAWING; }

void InitSurfaceDesc(ddraw::DDSURFACEDESC2& desc, win::DWORD flags, win::DWORD caps) {
  // memset as well as value-initialisation: padding and unused union members must be zero too.
  std::memset(static_cast<void*>(&desc), 0, sizeof desc);
  desc.dwSize = ddraw::kSurfaceDescSize;
  desc.dwFlags = flags;
  desc.ddpfPixelFormat.dwSize = ddraw::kPixelFormatSize;
  desc.ddsCaps.dwCaps = caps;
}

}  // namespace wdx
