// Validation of pixel formats handed to CreateSurface.
#include "platform/ddraw/pixel_formats.h"

#include <bit>

namespace ddraw {
namespace {

// Translates DirectDraw format descriptions into the layouts used by the pixel code, and builds
// the description for a display depth. Colour formats pass through the unstorable flags first, so
// one of those flags refuses a format even if it also claims RGB; then come the palettized case
// and the mask checks.
constexpr DWORD kUnstorable = DDPF_FOURCC | DDPF_LUMINANCE | DDPF_BUMPLUMINANCE | DDPF_BUMPDUDV |
                              DDPF_PALETTEINDEXED1 | DDPF_PALETTEINDEXED2 | DDPF_PALETTEINDEXED4 |
                              DDPF_PALETTEINDEXEDTO8 | DDPF_ZBUFFER;

// Shifts out the low zeros, after which an unbroken run of ones shares no bit with itself plus
// one. 0x07E0 becomes 0x3F, and 0x3F & 0x40 is 0; 0x00A0 becomes 5, and 5 & 6 is 4, so it fails.
// Zero is refused first because shifting by 32 would be undefined.
bool Contiguous(DWORD mask) {
  if (mask == 0) return false;
  const DWORD shifted = mask >> std::countr_zero(mask);
  return (shifted & (shifted + 1)) == 0;
}

bool ValidMasks(const DDPIXELFORMAT& f, DWORD alpha) {
  // A shift by 32 is undefined, hence the separate case.
  const DWORD limit = f.dwRGBBitCount == 32 ? 0xFFFFFFFFu : (1u << f.dwRGBBitCount) - 1;
  DWORD seen = 0;
  const auto fits = [&](DWORD mask) {
    // Accepted masks accumulate in seen: after red 0xF800, green 0x0FE0 is refused for sharing
    // 0x0800.
    if (!Contiguous(mask) || (mask & ~limit) != 0 || (mask & seen) != 0) return false;
    seen |= mask;
    return true;
  };
  if (!fits(f.dwRBitMask) || !fits(f.dwGBitMask) || !fits(f.dwBBitMask)) return false;
  return alpha == 0 || fits(alpha);
}

}  // namespace

std::optional<gdi::PixelFormat> ColorLayout(const DDPIXELFORMAT& f) {
  if (f.dwFlags & kUnstorable) return std::nullopt;
  // Tested before RGB because the 8-bit display format carries both flags.
  if (f.dwFlags & DDPF_PALETTEINDEXED8) {
    if (f.dwRGBBitCount != 8) return std::nullopt;
    return gdi::PixelFormat{8, true, 0, 0, 0, 0};
  }
  if (!(f.dwFlags & DDPF_RGB)) return std::nullopt;
  const DWORD bits = f.dwRGBBitCount;
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return std::nullopt;
  // Without the alpha flag, a leftover alpha mask is ignored rather than checked.
  const DWORD alpha = (f.dwFlags & DDPF_ALPHAPIXELS) ? f.dwRGBAlphaBitMask : 0;
  if (!ValidMasks(f, alpha)) return std::nullopt;
  return gdi::PixelFormat{static_cast<int>(bits), false, f.dwRBitMask, f.dwGBitMask, f.dwBBitMask, alpha};
}

std::optional<gdi::PixelFormat> DepthLayout(const DDPIXELFORMAT& f) {
  if (!(f.dwFlags & DDPF_ZBUFFER)) return std::nullopt;
  const DWORD depth = f.dwZBufferBitDepth;
  if (depth != 16 && depth != 24 && depth != 32) return std::nullopt;
  // Stored in depth / 8 bytes per pixel, so callers that address pixels by the bit depth agree.
  const DWORD zMask = f.dwZBitMask ? f.dwZBitMask : (depth == 32 ? 0xFFFFFFFFu : (1u << depth) - 1);
  // The depth mask travels in the slot that colour layouts use for red.
  return gdi::PixelFormat{static_cast<int>(depth), false, zMask, 0, 0, 0};
}

DDPIXELFORMAT DisplayPixelFormat(DWORD bitsPerPixel) {
  DDPIXELFORMAT f;
  f.dwSize = kPixelFormatSize;
  f.dwRGBBitCount = bitsPerPixel;
  if (bitsPerPixel == 8) {
    f.dwFlags = DDPF_RGB | DDPF_PALETTEINDEXED8;
  } else if (bitsPerPixel == 16) {
    f.dwFlags = DDPF_RGB;
    f.dwRBitMask = 0xF800;
    f.dwGBitMask = 0x07E0;
    f.dwBBitMask = 0x001F;
  } else {
    f.dwFlags = DDPF_RGB;
    f.dwRBitMask = 0xFF0000;
    f.dwGBitMask = 0x00FF00;
    f.dwBBitMask = 0x0000FF;
  }
  return f;
}

DWORD RowPitch(DWORD width, int bitCount) {
  const DWORD bytes = width * static_cast<DWORD>((bitCount + 7) / 8);
  // Five 24-bit pixels take 15 bytes and get a pitch of 16.
  return (bytes + 3u) & ~3u;
}

}  // namespace ddraw
