// Clearing the render target, the z-buffer and its stencil bits within rectangles and the viewport.
#include <algorithm>

#include "platform/d3d/device.h"
#include "platform/d3d/rasterizer.h"

namespace d3d {
namespace {

std::uint32_t PackTargetColor(ColorLayout layout, D3DCOLOR c) {
  switch (layout) {
    case ColorLayout::kRgb565: return ((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F);
    case ColorLayout::kRgb555: return ((c >> 9) & 0x7C00) | ((c >> 6) & 0x03E0) | ((c >> 3) & 0x001F);
    case ColorLayout::kXrgb8888: break;
  }
  return c & 0x00FFFFFFu;
}

// The rows of a clear that one render thread fills: the rows it also draws (rasterizer.h), so
// that they sit in that thread's cache when the scene is drawn.
struct RowShare {
  int thread = 0, threadCount = 1;
  bool Owns(int y) const { return (y / kBandRows) % threadCount == thread; }
};

template <typename Word>
void FillRows(std::uint8_t* bits, std::int32_t pitch, const D3DRECT& r, Word value, Word keep, RowShare share) {
  for (int y = r.y1; y < r.y2; ++y) {
    if (!share.Owns(y)) continue;
    Word* row = reinterpret_cast<Word*>(bits + static_cast<std::ptrdiff_t>(y) * pitch);
    if (keep == 0) {
      std::fill(row + r.x1, row + r.x2, value);
      continue;
    }
    for (int x = r.x1; x < r.x2; ++x) row[x] = static_cast<Word>((row[x] & keep) | value);
  }
}

// Below this many pixels a clear is not worth waking the render threads for.
constexpr long long kParallelClearPixels = 16384;

}  // namespace

struct Device::ClearJob {
  Device* device;
  const LockedTargets* locked;
  D3DRECT rect;
  DWORD flags;
  D3DCOLOR color;
  float z;
  DWORD stencil;
};

void Device::RunClearJob(void* context, int thread, int threadCount) {
  const auto& job = *static_cast<const ClearJob*>(context);
  job.device->ClearRows(*job.locked, job.rect, job.flags, job.color, job.z, job.stencil, thread, threadCount);
}

void Device::ClearRect(const LockedTargets& locked, const D3DRECT& r, DWORD flags, D3DCOLOR color, float z,
                       DWORD stencil) {
  const long long pixels = static_cast<long long>(r.x2 - r.x1) * (r.y2 - r.y1);
  if (pixels < kParallelClearPixels || workers_.ThreadCount() == 1) {
    ClearRows(locked, r, flags, color, z, stencil, 0, 1);
    return;
  }
  ClearJob job{this, &locked, r, flags, color, z, stencil};
  workers_.Run(RunClearJob, &job);
}

void Device::ClearRows(const LockedTargets& locked, const D3DRECT& r, DWORD flags, D3DCOLOR color, float z,
                       DWORD stencil, int thread, int threadCount) {
  const RowShare share{thread, threadCount};
  if (flags & D3DCLEAR_TARGET) {
    std::uint32_t value = PackTargetColor(layout_, color);
    if (layout_ == ColorLayout::kXrgb8888) FillRows<std::uint32_t>(locked.color.bits, locked.color.pitch, r, value, 0, share);
    else FillRows<std::uint16_t>(locked.color.bits, locked.color.pitch, r, static_cast<std::uint16_t>(value), 0, share);
  }
  if (!(flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL))) return;
  float depth = std::clamp(z, 0.0f, 1.0f);
  if (depthBytes_ == 2) {
    FillRows<std::uint16_t>(locked.depth.bits, locked.depth.pitch, r, static_cast<std::uint16_t>(depth * 65535.0f + 0.5f), 0,
                             share);
    return;
  }
  std::uint32_t keep = 0, value = 0;
  if (flags & D3DCLEAR_ZBUFFER) {
    float scale = depthMask_ == 0xFFFFFFFFu ? 4294967040.0f : static_cast<float>(depthMask_);
    value |= std::min(static_cast<std::uint32_t>(depth * scale + 0.5f), depthMask_);
  } else {
    keep |= depthMask_;
  }
  if (flags & D3DCLEAR_STENCIL) value |= (stencil << 24) & ~depthMask_;
  else keep |= ~depthMask_;
  FillRows<std::uint32_t>(locked.depth.bits, locked.depth.pitch, r, value, keep, share);
}

HRESULT Device::Clear(DWORD count, D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
  if ((count > 0 && !rects) || !(flags & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)))
    return D3DERR_INVALIDCALL;
  if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !zBuffer_) return D3DERR_ZBUFFER_NOTPRESENT;
  if ((flags & D3DCLEAR_STENCIL) && depthMask_ != 0x00FFFFFFu) return D3DERR_INVALIDCALL;
  LockedTargets locked;
  HRESULT hr = LockTargets(locked, (flags & D3DCLEAR_TARGET) != 0, (flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0);
  if (FAILED(hr)) return hr;
  const D3DVIEWPORT7& v = state_.viewport;
  D3DRECT viewport{static_cast<std::int32_t>(v.dwX), static_cast<std::int32_t>(v.dwY),
                   static_cast<std::int32_t>(v.dwX + v.dwWidth), static_cast<std::int32_t>(v.dwY + v.dwHeight)};
  DWORD n = count == 0 ? 1 : count;
  for (DWORD i = 0; i < n; ++i) {
    D3DRECT r = count == 0 ? viewport : rects[i];
    r = {std::max(r.x1, viewport.x1), std::max(r.y1, viewport.y1), std::min(r.x2, viewport.x2), std::min(r.y2, viewport.y2)};
    if (r.x1 < r.x2 && r.y1 < r.y2) ClearRect(locked, r, flags, color, z, stencil);
  }
  UnlockTargets(locked);
  return D3D_OK;
}

}  // namespace d3d
