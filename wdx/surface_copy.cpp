// The two pixel copiers of the surface registry.
#include "wdx/surface_copy.h"

#include <algorithm>
#include <vector>

#include "platform/gdi/dc.h"
#include "wdx/common/dx_records.h"

namespace wdx {
namespace {

using win::ComPtr;

// A system-memory surface of the bitmap's size: a texture in the target's format, or a plain
// surface in the display's format.
ComPtr<ddraw::IDirectDrawSurface7> CreateTemporary(bool asTexture, ddraw::IDirectDraw7* dd,
                                                   ddraw::IDirectDrawSurface7* target, int width, int height) {
  ddraw::DDSURFACEDESC2 desc{};
  // DirectDraw checks dwSize, so it must be filled in before the description is requested.
  desc.dwSize = ddraw::kSurfaceDescSize;
  target->GetSurfaceDesc(&desc);
  if (asTexture) {
    desc.dwFlags = 0x101007;
    // Replaces the capabilities copied from the target, while the pixel format read from it stays
    // in the description.
    desc.ddsCaps.dwCaps = ddraw::DDSCAPS_TEXTURE | ddraw::DDSCAPS_SYSTEMMEMORY;
    desc.ddsCaps.dwCaps2 = 0;
  } else {
    desc.dwFlags = ddraw::DDSD_HEIGHT | ddraw::DDSD_WIDTH;
  }
  // The size is the image's and not the target's; the later Blt over whole surfaces stretches or
  // shrinks as needed.
  desc.dwWidth = static_cast<win::DWORD>(width);
  desc.dwHeight = static_cast<win::DWORD>(height);
  desc.dwMipMapCount = 0;
  ComPtr<ddraw::IDirectDrawSurface7> temporary;
  if (win::FAILED(dd->CreateSurface(&desc, temporary.ReleaseAndGetAddressOf(), nullptr))) return nullptr;
  return temporary;
}

// A palettized target takes the bitmap's colour table; with a transparency flag every entry that
// is not the key colour gets alpha 0xFF (black wins when both flags are set).
void GivePalette(ddraw::IDirectDraw7* dd, ddraw::IDirectDrawSurface7* temporary, ddraw::IDirectDrawSurface7* target,
                 Td3dTextr flags, const gdi::Bitmap& bitmap) {
  // Zero-filled, so a colour table with fewer than 256 entries leaves the rest black with peFlags
  // 0.
  ddraw::PALETTEENTRY entries[256] = {};
  const auto& table = bitmap.ColorTable();
  const bool black = flags & d3dTRANSPARENTBLACK, white = flags & d3dTRANSPARENTWHITE;
  for (std::size_t i = 0; i < std::min<std::size_t>(table.size(), 256); ++i) {
    ddraw::PALETTEENTRY& e = entries[i];
    e.peRed = table[i].rgbRed, e.peGreen = table[i].rgbGreen, e.peBlue = table[i].rgbBlue;
    const bool isBlack = e.peRed == 0 && e.peGreen == 0 && e.peBlue == 0;
    const bool isWhite = e.peRed == 255 && e.peGreen == 255 && e.peBlue == 255;
    if ((black && !isBlack) || (!black && white && !isWhite)) e.peFlags = 0xFF;
  }
  // DirectDraw takes peFlags as alpha only for a palette created with DDPCAPS_ALPHA, so the
  // capability follows the same two flags as the loop above.
  win::DWORD caps = ddraw::DDPCAPS_8BIT | ddraw::DDPCAPS_ALLOW256 | ((black || white) ? ddraw::DDPCAPS_ALPHA : 0);
  ComPtr<ddraw::IDirectDrawPalette> palette;
  if (win::FAILED(dd->CreatePalette(caps, entries, palette.ReleaseAndGetAddressOf(), nullptr))) return;
  // Both surfaces share one palette, so an index copied by Blt means the same colour on either
  // side. Each surface holds its own reference, and the local one can go.
  temporary->SetPalette(palette.Get());
  target->SetPalette(palette.Get());
}

// Locks the whole surface, trying again until NotStillDrawing accepts the result. On true, desc
// holds the pixel pointer, pitch and format, and the caller must call Unlock; on false there is
// nothing to unlock.
bool LockRetrying(ddraw::IDirectDrawSurface7* surface, ddraw::DDSURFACEDESC2& desc) {
  desc = {};
  desc.dwSize = ddraw::kSurfaceDescSize;
  win::HRESULT hr;
  while (!NotStillDrawing(hr = surface->Lock(nullptr, &desc, 0, nullptr))) {
  }
  return win::SUCCEEDED(hr);
}

// Pixels equal to the key end with alpha 0, all others with full alpha (white wins over black).
void AlphaFromColorKey(ddraw::IDirectDrawSurface7* target, Td3dTextr flags) {
  ddraw::DDSURFACEDESC2 desc;
  if (!LockRetrying(target, desc)) return;
  const ddraw::DDPIXELFORMAT& pf = desc.ddpfPixelFormat;
  const std::uint32_t rgb = pf.dwRBitMask | pf.dwGBitMask | pf.dwBBitMask;
  // White is every colour bit set, black is none. With masks 0x7C00, 0x03E0 and 0x001F the white
  // key is 0x7FFF; given alpha bit 0x8000, a pixel 0x7C00 becomes 0xFC00, while 0x7FFF stays as it
  // is and so has alpha 0.
  const std::uint32_t key = (flags & d3dTRANSPARENTWHITE) ? rgb : 0;
  const std::uint32_t alpha = pf.dwRGBAlphaBitMask;
  for (win::DWORD y = 0; y < desc.dwHeight; ++y) {
    // lPitch is the distance between rows in bytes; it can be larger than the visible row and is
    // signed, hence the byte pointer and the signed product.
    auto* row = static_cast<std::uint8_t*>(desc.lpSurface) + static_cast<std::ptrdiff_t>(y) * desc.lPitch;
    for (win::DWORD x = 0; x < desc.dwWidth; ++x) {
      if (pf.dwRGBBitCount == 16) {
        auto* p = reinterpret_cast<std::uint16_t*>(row) + x;
        // Bits outside the colour masks are dropped first, so old alpha or unused bits cannot
        // spoil the comparison with the key.
        std::uint32_t v = *p & rgb;
        *p = static_cast<std::uint16_t>(v != key ? (v | alpha) : v);
      } else if (pf.dwRGBBitCount == 32) {
        auto* p = reinterpret_cast<std::uint32_t*>(row) + x;
        std::uint32_t v = *p & rgb;
        *p = v != key ? (v | alpha) : v;
      }
    }
  }
  target->Unlock(nullptr);
}

}  // namespace

// GDI draws the bitmap into a temporary surface, Blt carries that to the target, and a last pass
// turns the colour key into alpha. False means the temporary or the memory DC could not be made,
// and the target is then untouched.
bool CopyBitmapToSurface(bool asTexture, ddraw::IDirectDraw7* dd, ddraw::IDirectDrawSurface7* target,
                         Td3dTextr flags, const gdi::Bitmap& bitmap) {
  ComPtr<ddraw::IDirectDrawSurface7> temporary =
      CreateTemporary(asTexture, dd, target, bitmap.Width(), bitmap.Height());
  if (!temporary) return false;
  gdi::HDC memory = gdi::CreateCompatibleDC(nullptr);
  if (!memory) return false;
  // The cast only satisfies SelectObject; the bitmap serves as the source of BitBlt and is not
  // drawn on.
  gdi::SelectObject(memory, const_cast<gdi::Bitmap*>(&bitmap));
  ddraw::DDSURFACEDESC2 targetDesc{};
  targetDesc.dwSize = ddraw::kSurfaceDescSize;
  target->GetSurfaceDesc(&targetDesc);
  // Must precede BitBlt, because GDI matches colours against the palette the temporary has at that
  // moment.
  if (targetDesc.ddpfPixelFormat.dwRGBBitCount == 8) GivePalette(dd, temporary.Get(), target, flags, bitmap);
  gdi::HDC dc = nullptr;
  if (win::SUCCEEDED(temporary->GetDC(&dc))) {
    gdi::BitBlt(dc, 0, 0, bitmap.Width(), bitmap.Height(), memory, 0, 0, gdi::SRCCOPY);
    // A surface stays locked while its DC is out, so the DC goes back before the Blt below.
    temporary->ReleaseDC(dc);
  }
  gdi::DeleteDC(memory);
  while (!NotStillDrawing(target->Blt(nullptr, temporary.Get(), nullptr, ddraw::DDBLT_WAIT, nullptr))) {
  }
  temporary.Reset();
  // Runs after the Blt because it edits the target's own pixels. Formats without alpha bits are
  // skipped.
  if (targetDesc.ddpfPixelFormat.dwRGBAlphaBitMask != 0 && (flags & (d3dTRANSPARENTBLACK | d3dTRANSPARENTWHITE)))
    AlphaFromColorKey(target, flags);
  return true;
}

namespace {

// Where a colour channel sits in a pixel: shift is the lowest bit of its mask, loss the number of
// low bits an 8-bit value gives up. The default loss of 8 reduces an absent channel to zero.
struct ChannelPlacement {
  int shift = 0;
  int loss = 8;
};

// Finds the lowest and highest set bit of the mask. For 0x07E0 these are 5 and 10, so six bits are
// kept: shift 5, loss 2.
ChannelPlacement PlacementOf(std::uint32_t mask) {
  // The searches below need at least one set bit to stop at.
  if (mask == 0) return {};
  int low = 0;
  while (!(mask & (1u << low))) ++low;
  int high = 31;
  while (!(mask & (1u << high))) --high;
  return {low, 8 - (high - low + 1)};
}

// Scales an 8-bit channel to the mask's width and moves it into position: 0xFF with mask 0x07E0
// becomes 63, then 0x07E0.
std::uint32_t Place(std::uint32_t channel, ChannelPlacement p, std::uint32_t mask) {
  // A channel wider than 8 bits has a negative loss: it is shifted up instead.
  std::uint32_t value = p.loss >= 0 ? (channel >> p.loss) : (channel << -p.loss);
  return (value << p.shift) & mask;
}

}  // namespace

bool CopyTargaToSurface(ddraw::IDirectDraw7* dd, ddraw::IDirectDrawSurface7* target, const TTargaImage& image,
                        Td3dTextr) {
  // Always a texture, so the temporary has the target's pixel format and the masks read from it
  // also fit the target.
  ComPtr<ddraw::IDirectDrawSurface7> temporary = CreateTemporary(true, dd, target, image.Width, image.Height);
  if (!temporary) return false;
  ddraw::DDSURFACEDESC2 desc;
  if (!LockRetrying(temporary.Get(), desc)) return false;
  const ddraw::DDPIXELFORMAT& pf = desc.ddpfPixelFormat;
  const std::uint32_t masks[4] = {pf.dwRBitMask, pf.dwGBitMask, pf.dwBBitMask, pf.dwRGBAlphaBitMask};
  ChannelPlacement places[4];
  for (int i = 0; i < 4; ++i) places[i] = PlacementOf(masks[i]);
  // The smaller of the two sizes guards both the pixel array and the surface. A width of zero
  // gives a count of zero, so the divisions by Width are not reached.
  const std::size_t count = std::min<std::size_t>(image.Pixels.size(), std::size_t{image.Width} * image.Height);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t v = image.Pixels[i];
    // Pixels hold red in the top byte, then green, blue and alpha: 0x11223344 splits into 0x11,
    // 0x22, 0x33 and 0x44, the same order as masks.
    const std::uint32_t channels[4] = {v >> 24, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF};
    std::uint32_t pixel = 0;
    // Each placed channel stays within its own mask, so adding them works like a bitwise or.
    for (int c = 0; c < 4; ++c) pixel += Place(channels[c], places[c], masks[c]);
    auto* row = static_cast<std::uint8_t*>(desc.lpSurface) + static_cast<std::ptrdiff_t>(i / image.Width) * desc.lPitch;
    const std::size_t x = i % image.Width;
    if (pf.dwRGBBitCount == 32) {
      reinterpret_cast<std::uint32_t*>(row)[x] = pixel;
    } else {
      reinterpret_cast<std::uint16_t*>(row)[x] = static_cast<std::uint16_t>(pixel);
    }
  }
  // DirectDraw does not blit from a locked surface, so this comes before the Blt.
  temporary->Unlock(nullptr);
  while (!NotStillDrawing(target->Blt(nullptr, temporary.Get(), nullptr, ddraw::DDBLT_WAIT, nullptr))) {
  }
  return true;
}

}  // namespace wdx
