// The in-memory surface and palette test doubles (see memory_surface.h).
#include "memory_surface.h"

#include <algorithm>
#include <cstring>

namespace d3d::testing {

// The range is half open, so one that ends at the last entry still passes: of 256 entries, base
// 250 with count 6 is copied, while count 7 reaches 257 and is refused before out is written.
win::HRESULT MemoryPalette::GetEntries(win::DWORD, win::DWORD base, win::DWORD count, ddraw::PALETTEENTRY* out) {
  if (base + count > entries_.size()) return ddraw::DDERR_INVALIDPARAMS;
  std::copy_n(entries_.begin() + base, count, out);
  return ddraw::DD_OK;
}

MemorySurface::MemorySurface(int width, int height, const ddraw::DDPIXELFORMAT& format, win::DWORD caps)
    : width_(width), height_(height), format_(format), caps_(caps) {
  bytesPerPixel_ = static_cast<int>(format.dwRGBBitCount / 8);
  // A pitch wider than the row, as real surfaces have, catches code that assumes packed rows.
  pitch_ = width * bytesPerPixel_ + 12;
  // The padding counts for every row: a 4 by 2 surface of 32 bits has a pitch of 28 and takes 56
  // bytes, all zero at first.
  pixels_.assign(static_cast<std::size_t>(pitch_) * height, 0);
}

ddraw::DDPIXELFORMAT MemorySurface::Rgb(win::DWORD bits, win::DWORD r, win::DWORD g, win::DWORD b, win::DWORD a) {
  ddraw::DDPIXELFORMAT f;
  f.dwSize = 32;
  // A zero alpha mask leaves DDPF_ALPHAPIXELS out, so the format claims no alpha.
  f.dwFlags = ddraw::DDPF_RGB | (a ? ddraw::DDPF_ALPHAPIXELS : 0);
  f.dwRGBBitCount = bits;
  f.dwRBitMask = r;
  f.dwGBitMask = g;
  f.dwBBitMask = b;
  f.dwRGBAlphaBitMask = a;
  return f;
}

ddraw::DDPIXELFORMAT MemorySurface::Depth(win::DWORD bits, win::DWORD mask) {
  ddraw::DDPIXELFORMAT f;
  f.dwSize = 32;
  f.dwFlags = ddraw::DDPF_ZBUFFER;
  f.dwZBufferBitDepth = bits;
  f.dwZBitMask = mask;
  return f;
}

ddraw::DDPIXELFORMAT MemorySurface::Palettized() {
  ddraw::DDPIXELFORMAT f;
  f.dwSize = 32;
  f.dwFlags = ddraw::DDPF_RGB | ddraw::DDPF_PALETTEINDEXED8;
  f.dwRGBBitCount = 8;
  return f;
}

std::uint32_t MemorySurface::PixelAt(int x, int y) const {
  // Only bytesPerPixel_ bytes are copied in, so the rest must already be zero: a 16-bit pixel
  // 0xF800 reads back as 0x0000F800.
  std::uint32_t v = 0;
  std::memcpy(&v, pixels_.data() + static_cast<std::size_t>(y) * pitch_ + x * bytesPerPixel_, bytesPerPixel_);
  return v;
}

// Keeps as many low bytes of raw as a pixel has, on a little-endian machine: at 16 bits 0x12345678
// is stored as 0x5678.
void MemorySurface::SetPixel(int x, int y, std::uint32_t raw) {
  std::memcpy(pixels_.data() + static_cast<std::size_t>(y) * pitch_ + x * bytesPerPixel_, &raw, bytesPerPixel_);
}

win::HRESULT MemorySurface::AddAttachedSurface(ddraw::IDirectDrawSurface7* surface) {
  attached_.push_back(win::ComPtr<ddraw::IDirectDrawSurface7>::Share(surface));
  return ddraw::DD_OK;
}

win::HRESULT MemorySurface::GetAttachedSurface(ddraw::DDSCAPS2* caps, ddraw::IDirectDrawSurface7** surface) {
  for (const auto& candidate : attached_) {
    ddraw::DDSCAPS2 theirs;
    candidate->GetCaps(&theirs);
    // All requested bits must be present and extra ones do no harm: a request for 0x1000 matches
    // 0x5000 but not 0x4000. The first match in order of attachment wins.
    if ((theirs.dwCaps & caps->dwCaps) == caps->dwCaps) {
      *surface = win::ComPtr<ddraw::IDirectDrawSurface7>(candidate).Detach();
      return ddraw::DD_OK;
    }
  }
  *surface = nullptr;
  return ddraw::DDERR_NOTFOUND;
}

win::HRESULT MemorySurface::GetCaps(ddraw::DDSCAPS2* caps) {
  *caps = {};
  caps->dwCaps = caps_;
  return ddraw::DD_OK;
}

win::HRESULT MemorySurface::GetColorKey(win::DWORD flags, ddraw::DDCOLORKEY* key) {
  // The flags are compared whole, so DDCKEY_SRCBLT joined with another flag finds no key even when
  // one is set.
  if (flags != ddraw::DDCKEY_SRCBLT || !sourceKey_) return ddraw::DDERR_NOCOLORKEY;
  *key = *sourceKey_;
  return ddraw::DD_OK;
}

win::HRESULT MemorySurface::SetColorKey(win::DWORD flags, ddraw::DDCOLORKEY* key) {
  if (flags != ddraw::DDCKEY_SRCBLT) return ddraw::DDERR_UNSUPPORTED;
  // A null key removes the stored one, after which GetColorKey answers DDERR_NOCOLORKEY.
  if (key) sourceKey_ = *key;
  else sourceKey_.reset();
  return ddraw::DD_OK;
}

win::HRESULT MemorySurface::GetPalette(ddraw::IDirectDrawPalette** palette) {
  if (!palette_) return ddraw::DDERR_NOPALETTEATTACHED;
  *palette = win::ComPtr<ddraw::IDirectDrawPalette>(palette_).Detach();
  return ddraw::DD_OK;
}

win::HRESULT MemorySurface::GetSurfaceDesc(ddraw::DDSURFACEDESC2* desc) {
  *desc = {};
  desc->dwSize = ddraw::kSurfaceDescSize;
  desc->dwFlags = ddraw::DDSD_CAPS | ddraw::DDSD_WIDTH | ddraw::DDSD_HEIGHT | ddraw::DDSD_PIXELFORMAT | ddraw::DDSD_PITCH;
  desc->dwWidth = static_cast<win::DWORD>(width_);
  desc->dwHeight = static_cast<win::DWORD>(height_);
  desc->lPitch = pitch_;
  desc->ddpfPixelFormat = format_;
  desc->ddsCaps.dwCaps = caps_;
  return ddraw::DD_OK;
}

win::HRESULT MemorySurface::Lock(win::RECT*, ddraw::DDSURFACEDESC2* desc, win::DWORD, ddraw::HANDLE) {
  // A forced failure returns before the count and the description are touched.
  if (lockFailure_ != ddraw::DD_OK) return lockFailure_;
  ++locks_;
  GetSurfaceDesc(desc);
  // Set after GetSurfaceDesc, which clears the whole description. The rectangle is ignored, so
  // this is the address of pixel (0, 0) whatever part is asked for.
  desc->lpSurface = pixels_.data();
  return ddraw::DD_OK;
}

}  // namespace d3d::testing
