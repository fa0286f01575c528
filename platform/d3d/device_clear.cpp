// Clearing the render target, the z-buffer and its stencil bits within rectangles and the viewport.
#include <algorithm>

#include "platform/d3d/device.h"

namespace d3d {

// The clear is only recorded here. Everything that can be refused is checked first, so a refused
// call leaves the recording and the owed depth as they were.
HRESULT Device::Clear(DWORD count, D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
  if ((count > 0 && !rects) || !(flags & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)))
    return D3DERR_INVALIDCALL;
  if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !zBuffer_) return D3DERR_ZBUFFER_NOTPRESENT;
  if ((flags & D3DCLEAR_STENCIL) && depthMask_ != 0x00FFFFFFu) return D3DERR_INVALIDCALL;
  if (HRESULT hr = CheckTargets(); FAILED(hr)) return hr;
  const D3DVIEWPORT7& v = state_.viewport;
  D3DRECT viewport{static_cast<std::int32_t>(v.dwX), static_cast<std::int32_t>(v.dwY),
                   static_cast<std::int32_t>(v.dwX + v.dwWidth), static_cast<std::int32_t>(v.dwY + v.dwHeight)};
  // This must come before the owed depth is settled, because filling in the copies can itself
  // leave new depth owed.
  FinishCopies();
  if (ClearsAllDepth(count, rects, flags, viewport)) ForgiveOwedDepth();
  else PayOwedDepth();
  pending_.Resolve(frame_, workers_);  // the clears follow the draws kept so far
  DWORD n = count == 0 ? 1 : count;
  for (DWORD i = 0; i < n; ++i) {
    D3DRECT r = count == 0 ? viewport : rects[i];
    // Right and bottom edges are exclusive: in a viewport from 0 to 640, a rectangle from -10 to
    // 700 becomes 0 to 640, while one that starts at 640 ends up empty and records nothing.
    r = {std::max(r.x1, viewport.x1), std::max(r.y1, viewport.y1), std::min(r.x2, viewport.x2), std::min(r.y2, viewport.y2)};
    if (r.x1 < r.x2 && r.y1 < r.y2)
      frame_.AddClear(MakeClearCommand(r, flags, color, z, stencil, layout_, depthBytes_, depthMask_));
  }
  return Recorded();
}

}  // namespace d3d
