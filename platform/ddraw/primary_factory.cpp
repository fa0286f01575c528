// The primary surface: in windowed mode the screen itself (no pixels), in exclusive full-screen
// mode a front buffer of the display mode's size with its flip chain of back buffers.
#include <vector>

#include "platform/ddraw/pixel_formats.h"
#include "platform/ddraw/surface.h"
#include "platform/ddraw/surface_factory.h"

namespace ddraw {
namespace {

// Creates the surface that stands for the display, taking its size and format from the current
// mode and refusing requests that specify them. In windowed mode the result is a single screen
// surface, and no video memory is reserved. In exclusive mode memory for the whole chain is
// reserved first, then the front and back buffers are created and linked one to the next, and the
// front also receives the full list for flipping.
constexpr DWORD kMaxBackBuffers = 3;

SurfaceSpec ScreenSpec(const DisplaySystem& display, DDSCAPS2 caps) {
  const DisplayMode mode = display.CurrentMode();
  SurfaceSpec spec;
  spec.width = mode.width;
  spec.height = mode.height;
  spec.format = DisplayPixelFormat(mode.bitsPerPixel);
  spec.layout = gdi::PixelFormat{static_cast<int>(mode.bitsPerPixel), mode.bitsPerPixel == 8, spec.format.dwRBitMask,
                                 spec.format.dwGBitMask, spec.format.dwBBitMask, 0};
  spec.caps = caps;
  spec.caps.dwCaps |= DDSCAPS_VISIBLE | DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;
  spec.losable = true;
  return spec;
}

HRESULT CheckBackBufferCount(const DeviceState& device, const DDSURFACEDESC2& desc, const DDSCAPS2& caps, DWORD& count) {
  count = (desc.dwFlags & DDSD_BACKBUFFERCOUNT) ? desc.dwBackBufferCount : 0;
  const bool flip = (caps.dwCaps & DDSCAPS_FLIP) != 0;
  // A plain primary may not ask for back buffers, while a flipping one needs exclusive mode and
  // one to three of them.
  if (!flip) return count == 0 ? DD_OK : DDERR_INVALIDPARAMS;
  if (!device.exclusive) return DDERR_NOEXCLUSIVEMODE;
  return (count >= 1 && count <= kMaxBackBuffers) ? DD_OK : DDERR_INVALIDPARAMS;
}

}  // namespace

HRESULT CreatePrimary(const std::shared_ptr<DeviceState>& device, const DDSURFACEDESC2& desc, DDSCAPS2 caps,
                      IDirectDrawSurface7** out) {
  if (!device->cooperativeSet) return DDERR_NOCOOPERATIVELEVELSET;
  if (desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT)) return DDERR_INVALIDPARAMS;
  DWORD count = 0;
  if (HRESULT hr = CheckBackBufferCount(*device, desc, caps, count); hr != DD_OK) return hr;
  SurfaceSpec front = ScreenSpec(*device->display, caps);
  if (!device->exclusive) {
    front.screen = true;
    *out = new Surface(device, front);
    return DD_OK;
  }
  const DWORD bytes = RowPitch(front.width, front.layout.bitCount) * front.height;
  // At 640x480 and 16 bits a buffer takes 1280 * 480 = 614400 bytes, so two back buffers make
  // 1843200. Reserving the sum at once means a shortage leaves nothing to undo.
  if (!device->display->ReserveVideoMemory(bytes * (count + 1))) return DDERR_OUTOFVIDEOMEMORY;
  // Back buffers copy this value, and each surface releases its own share when destroyed, so the
  // releases add up to the reservation.
  front.videoBytes = bytes;
  if (count) front.caps.dwCaps |= DDSCAPS_FRONTBUFFER;
  auto primary = win::ComPtr<Surface>::Attach(new Surface(device, front));
  std::vector<win::ComPtr<Surface>> chain;
  for (DWORD i = 0; i < count; ++i) {
    SurfaceSpec back = front;
    back.caps.dwCaps &= ~(DDSCAPS_PRIMARYSURFACE | DDSCAPS_VISIBLE | DDSCAPS_FRONTBUFFER);
    // Only the first back buffer answers to DDSCAPS_BACKBUFFER; later ones follow it in the chain.
    if (i == 0) back.caps.dwCaps |= DDSCAPS_BACKBUFFER;
    chain.push_back(win::ComPtr<Surface>::Attach(new Surface(device, back)));
    // With three back buffers the links run primary, 0, 1, 2; each surface holds a reference to
    // the next.
    Surface& holder = i == 0 ? *primary : *chain[i - 1];
    holder.AttachImplicit(chain.back());
  }
  // Comes after the loop, which still indexes the list that is moved away here.
  primary->SetFlipChain(std::move(chain));
  *out = primary.Detach();
  return DD_OK;
}

}  // namespace ddraw
