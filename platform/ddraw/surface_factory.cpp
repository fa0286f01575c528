// Surface creation: the primary (windowed screen or full-screen flip chain), plain off-screen
// surfaces, render targets, z-buffers and textures with their mip-map chains.
#include "platform/ddraw/surface_factory.h"

#include <algorithm>
#include <vector>

#include "platform/ddraw/pixel_formats.h"
#include "platform/ddraw/surface.h"

namespace ddraw {
namespace {

constexpr DWORD kMemoryCaps = DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;
constexpr DWORD kManagedCaps2 = DDSCAPS2_TEXTUREMANAGE | DDSCAPS2_D3DTEXTUREMANAGE;
constexpr std::uint64_t kMaxSurfaceBytes = 256ull << 20;

std::uint64_t SurfaceBytes(DWORD width, DWORD height, int bitCount) {
  return std::uint64_t{RowPitch(width, bitCount)} * height;
}

// Where a surface (or a whole chain of `bytes`) lives: reserves video memory unless it is asked
// for in system memory. Managed textures use video memory while there is some and stay usable
// without. Returns false when video memory was demanded and is not there.
bool PlaceInMemory(DisplaySystem& display, SurfaceSpec& spec, std::uint64_t bytes) {
  const bool managed = (spec.caps.dwCaps2 & kManagedCaps2) != 0;
  if (spec.caps.dwCaps & DDSCAPS_SYSTEMMEMORY) return true;
  const bool reserved = bytes <= 0xFFFFFFFFu && display.ReserveVideoMemory(static_cast<DWORD>(bytes));
  if (reserved) {
    spec.videoBytes = static_cast<DWORD>(bytes);
    if (!managed) {
      spec.caps.dwCaps |= DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;
      spec.losable = true;
    }
    return true;
  }
  if (managed) return true;
  if (spec.caps.dwCaps & DDSCAPS_VIDEOMEMORY) return false;
  spec.caps.dwCaps |= DDSCAPS_SYSTEMMEMORY;
  return true;
}

HRESULT FormatOf(const DisplaySystem& display, const DDSURFACEDESC2& desc, const DDSCAPS2& caps, SurfaceSpec& spec) {
  const bool depth = (caps.dwCaps & DDSCAPS_ZBUFFER) != 0;
  if (!(desc.dwFlags & DDSD_PIXELFORMAT)) {
    if (depth) return DDERR_INVALIDPIXELFORMAT;
    spec.format = DisplayPixelFormat(display.CurrentMode().bitsPerPixel);
  } else {
    spec.format = desc.ddpfPixelFormat;
    spec.format.dwSize = kPixelFormatSize;
  }
  const auto layout = depth ? DepthLayout(spec.format) : ColorLayout(spec.format);
  if (!layout) return DDERR_INVALIDPIXELFORMAT;
  spec.layout = *layout;
  return DD_OK;
}

DWORD FullMipCount(DWORD width, DWORD height) {
  DWORD levels = 1;
  for (DWORD side = std::max(width, height); side > 1; side >>= 1) ++levels;
  return levels;
}

// A texture's further mip-map levels, each half the size of the one before, attached in order.
void BuildMipChain(const std::shared_ptr<DeviceState>& device, Surface& top, const SurfaceSpec& spec,
                   DWORD levels, const std::vector<DWORD>& bytes) {
  Surface* previous = &top;
  for (DWORD level = 1; level < levels; ++level) {
    SurfaceSpec child = spec;
    child.width = std::max<DWORD>(1, spec.width >> level);
    child.height = std::max<DWORD>(1, spec.height >> level);
    child.caps.dwCaps = (spec.caps.dwCaps & (DDSCAPS_TEXTURE | DDSCAPS_MIPMAP | kMemoryCaps));
    child.caps.dwCaps2 = spec.caps.dwCaps2 | DDSCAPS2_MIPMAPSUBLEVEL;
    child.videoBytes = bytes[level];
    auto surface = win::ComPtr<Surface>::Attach(new Surface(device, child));
    Surface* raw = surface.Get();
    previous->AttachImplicit(std::move(surface));
    previous = raw;
  }
}

HRESULT CreateOffscreen(const std::shared_ptr<DeviceState>& device, const DDSURFACEDESC2& desc, DDSCAPS2 caps,
                        IDirectDrawSurface7** out) {
  if ((desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT)) return DDERR_INVALIDPARAMS;
  if (desc.dwWidth == 0 || desc.dwHeight == 0 || desc.dwWidth > kMaxSurfaceSide || desc.dwHeight > kMaxSurfaceSide) {
    return DDERR_INVALIDPARAMS;
  }
  SurfaceSpec spec;
  spec.width = desc.dwWidth;
  spec.height = desc.dwHeight;
  spec.caps = caps;
  spec.textureStage = (desc.dwFlags & DDSD_TEXTURESTAGE) ? desc.dwTextureStage : 0;
  if (HRESULT hr = FormatOf(*device->display, desc, caps, spec); hr != DD_OK) return hr;
  DWORD levels = 1;
  if (caps.dwCaps & DDSCAPS_MIPMAP) {
    const DWORD most = FullMipCount(spec.width, spec.height);
    levels = (desc.dwFlags & DDSD_MIPMAPCOUNT) ? desc.dwMipMapCount : most;
    if (levels == 0 || levels > most) return DDERR_INVALIDPARAMS;
  }
  std::vector<DWORD> bytes(levels);
  std::uint64_t total = 0;
  for (DWORD level = 0; level < levels; ++level) {
    const std::uint64_t b = SurfaceBytes(std::max<DWORD>(1, spec.width >> level), std::max<DWORD>(1, spec.height >> level), spec.layout.bitCount);
    bytes[level] = static_cast<DWORD>(std::min<std::uint64_t>(b, 0xFFFFFFFFu));
    total += b;
  }
  if (total > kMaxSurfaceBytes) return DDERR_OUTOFMEMORY;
  if (!PlaceInMemory(*device->display, spec, total)) return DDERR_OUTOFVIDEOMEMORY;
  // The reservation covers the chain; each level gives back its own share when it goes.
  const DWORD chainBytes = spec.videoBytes;
  if (chainBytes) spec.videoBytes = bytes[0];
  auto top = win::ComPtr<Surface>::Attach(new Surface(device, spec));
  if (!chainBytes) std::fill(bytes.begin(), bytes.end(), 0);
  BuildMipChain(device, *top, spec, levels, bytes);
  *out = top.Detach();
  return DD_OK;
}

}  // namespace

HRESULT CreateSurfaceFor(const std::shared_ptr<DeviceState>& device, const DDSURFACEDESC2* desc,
                         IDirectDrawSurface7** surface) {
  if (!surface) return DDERR_INVALIDPARAMS;
  *surface = nullptr;
  if (HRESULT fault = device->Fault("IDirectDraw7::CreateSurface"); fault != DD_OK) return fault;
  if (!desc || desc->dwSize != kSurfaceDescSize) return DDERR_INVALIDPARAMS;
  // Without DDSD_CAPS the caps in the record are stale (often copied from another surface).
  DDSCAPS2 caps;
  if (desc->dwFlags & DDSD_CAPS) caps = desc->ddsCaps;
  constexpr DWORD kKinds = DDSCAPS_PRIMARYSURFACE | DDSCAPS_TEXTURE | DDSCAPS_ZBUFFER | DDSCAPS_3DDEVICE | DDSCAPS_OFFSCREENPLAIN;
  if ((caps.dwCaps & kKinds) == 0) caps.dwCaps |= DDSCAPS_OFFSCREENPLAIN;
  if (caps.dwCaps & DDSCAPS_PRIMARYSURFACE) return CreatePrimary(device, *desc, caps, surface);
  return CreateOffscreen(device, *desc, caps, surface);
}

}  // namespace ddraw
