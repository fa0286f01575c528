// Clearing the render target, the z-buffer and its stencil bits: a clear becomes the raw values
// it writes when it is called, and is written later, a part of the target at a time.
#pragma once

#include <cstdint>

#include "platform/d3d/d3d.h"
#include "platform/d3d/raster_state.h"

namespace d3d {

struct ClearCommand {
  D3DRECT rect{};  // within the viewport, not empty
  bool color = false, depth = false;
  std::uint32_t colorValue = 0;  // in the target's layout
  // The depth word is (word & depthKeep) | depthValue: the kept bits are the depth or stencil
  // bits that the clear leaves alone.
  std::uint32_t depthValue = 0, depthKeep = 0;
};

// The clear of `rect` with D3DCLEAR_* `flags` into targets of `layout` and a depth buffer of
// `depthBytes` bytes whose depth bits are `depthMask`.
ClearCommand MakeClearCommand(const D3DRECT& rect, DWORD flags, D3DCOLOR color, float z, DWORD stencil,
                              ColorLayout layout, int depthBytes, std::uint32_t depthMask);

// Writes the part of `clear` that lies within `within`.
void ClearWithin(const ColorTarget& color, const DepthTarget& depth, const ClearCommand& clear, const D3DRECT& within);

}  // namespace d3d
