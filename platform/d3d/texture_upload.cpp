// Texture and target format reading (see texture_upload.h).
#include "platform/d3d/texture_upload.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/d3d/texel_pairs.h"

namespace d3d {
namespace {

// One channel described by its mask: where it starts and how to widen it to 8 bits.
struct ChannelReader {
  std::uint32_t mask = 0;
  // Both stay 0 for an empty mask, and Read takes bits == 0 as the sign that the format lacks this
  // channel.
  int shift = 0;
  int bits = 0;

  // The mask's set bits must be adjacent for shift and bits to describe it: 0x07E0 gives shift 5
  // and bits 6.
  explicit ChannelReader(std::uint32_t m) : mask(m) {
    if (m == 0) return;
    shift = std::countr_zero(m);
    bits = std::popcount(m);
  }
  std::uint32_t Read(std::uint32_t pixel, std::uint32_t absent) const {
    if (bits == 0) return absent;
    std::uint32_t v = (pixel & mask) >> shift;
    // A channel wider than 8 bits keeps its top 8.
    if (bits >= 8) return v >> (bits - 8);
    // Replicate the high bits downwards so that the largest value becomes 255.
    std::uint32_t out = 0;
    // A 5-bit 22 (10110) becomes 176 in the first round, and the second adds 176 >> 5 = 5, giving
    // 181. A 1-bit channel takes eight rounds and becomes 0 or 255.
    for (int filled = 0; filled < 8; filled += bits) out |= (v << (8 - bits)) >> filled;
    return out & 0xFF;
  }
};

// ToArgb uses either the palette or the four channel readers, as palettized says.
struct FormatReader {
  int bytesPerPixel = 0;
  bool palettized = false;
  ChannelReader r{0}, g{0}, b{0}, a{0};
  // Entries are 0xAARRGGBB. They stay 0, alpha included, when the surface has no palette.
  std::uint32_t palette[256] = {};
};

// The lowest address holds the lowest byte. Three-byte pixels are put together bytewise because a
// 4-byte load at the last pixel could run past the surface; the 4-byte case copies, so p needs no
// alignment.
std::uint32_t ReadRaw(const std::uint8_t* p, int bytes) {
  switch (bytes) {
    case 1: return p[0];
    case 2: return static_cast<std::uint32_t>(p[0] | p[1] << 8);
    case 3: return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
    default: {
      std::uint32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
  }
}

// A missing palette is accepted, but a palette whose entries cannot be read fails the level.
HRESULT ReadPalette(ddraw::IDirectDrawSurface7* surface, FormatReader& reader) {
  win::ComPtr<ddraw::IDirectDrawPalette> palette;
  if (FAILED(surface->GetPalette(palette.ReleaseAndGetAddressOf())) || !palette) {
    // A palettized texture without a palette reads as black.
    return D3D_OK;
  }
  ddraw::PALETTEENTRY entries[256];
  HRESULT hr = palette->GetEntries(0, 0, 256, entries);
  if (FAILED(hr)) return hr;
  DWORD caps = 0;
  palette->GetCaps(&caps);
  bool alpha = (caps & ddraw::DDPCAPS_ALPHA) != 0;
  for (int i = 0; i < 256; ++i) {
    // peFlags holds alpha only in a palette created with DDPCAPS_ALPHA; in others it holds flags,
    // so the entry is made opaque.
    std::uint32_t a = alpha ? entries[i].peFlags : 0xFFu;
    reader.palette[i] = a << 24 | std::uint32_t{entries[i].peRed} << 16 | std::uint32_t{entries[i].peGreen} << 8 |
                        entries[i].peBlue;
  }
  return D3D_OK;
}

HRESULT MakeReader(ddraw::IDirectDrawSurface7* surface, const ddraw::DDPIXELFORMAT& format, FormatReader& reader) {
  // This test comes before the RGB one because palettized formats commonly carry DDPF_RGB as well,
  // and their index would then be read through the colour masks.
  if (format.dwFlags & ddraw::DDPF_PALETTEINDEXED8) {
    reader.bytesPerPixel = 1;
    reader.palettized = true;
    return ReadPalette(surface, reader);
  }
  if (!(format.dwFlags & ddraw::DDPF_RGB)) return ddraw::DDERR_INVALIDPIXELFORMAT;
  DWORD bits = format.dwRGBBitCount;
  // ReadRaw works in whole bytes, one to four, so other depths are refused here.
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return ddraw::DDERR_INVALIDPIXELFORMAT;
  reader.bytesPerPixel = static_cast<int>(bits / 8);
  reader.r = ChannelReader(format.dwRBitMask);
  reader.g = ChannelReader(format.dwGBitMask);
  reader.b = ChannelReader(format.dwBBitMask);
  // The alpha mask counts only when the format declares alpha. A mask of 0 makes Read return its
  // absent value, which ToArgb sets to 0xFF, opaque.
  reader.a = ChannelReader(format.dwFlags & ddraw::DDPF_ALPHAPIXELS ? format.dwRGBAlphaBitMask : 0);
  return D3D_OK;
}

// For example 0xF800 in a 565 format becomes 0xFFFF0000: red 31 widens to 255 and the missing
// alpha reads as opaque.
std::uint32_t ToArgb(const FormatReader& reader, std::uint32_t raw) {
  if (reader.palettized) return reader.palette[raw & 0xFF];
  return reader.a.Read(raw, 0xFF) << 24 | reader.r.Read(raw, 0) << 16 | reader.g.Read(raw, 0) << 8 | reader.b.Read(raw, 0);
}

// The key is compared with raw pixels, before conversion, so value and compareMask are in the
// surface's own format.
struct ColorKey {
  bool present = false;
  std::uint32_t value = 0;
  std::uint32_t compareMask = 0;  // the colour bits: alpha plays no part in the key
};

// A surface without a source key makes GetColorKey fail, which is the normal unkeyed case and not
// an error.
ColorKey ReadColorKey(ddraw::IDirectDrawSurface7* surface, const ddraw::DDPIXELFORMAT& format) {
  ColorKey key;
  ddraw::DDCOLORKEY ck;
  if (FAILED(surface->GetColorKey(ddraw::DDCKEY_SRCBLT, &ck))) return key;
  key.present = true;
  std::uint32_t alphaMask = (format.dwFlags & ddraw::DDPF_ALPHAPIXELS) ? format.dwRGBAlphaBitMask : 0;
  key.compareMask = (format.dwFlags & ddraw::DDPF_PALETTEINDEXED8) ? 0xFFu : ~alphaMask;
  // Both sides of the later comparison are masked alike. With alpha bit 0x8000, a key of 0xFC1F is
  // stored as 0x7C1F and matches either pixel value.
  key.value = ck.dwColorSpaceLowValue & key.compareMask;
  return key;
}

// Once the lock is held, failures are kept in hr instead of returned at once, so that each path
// reaches Unlock.
HRESULT ConvertLevel(ddraw::IDirectDrawSurface7* surface, TextureLevel& level, bool& hasKey) {
  ddraw::DDSURFACEDESC2 desc;
  desc.dwSize = ddraw::kSurfaceDescSize;
  HRESULT hr = surface->Lock(nullptr, &desc, ddraw::DDLOCK_WAIT | ddraw::DDLOCK_READONLY, nullptr);
  if (FAILED(hr)) return hr;
  FormatReader reader;
  hr = MakeReader(surface, desc.ddpfPixelFormat, reader);
  int width = static_cast<int>(desc.dwWidth), height = static_cast<int>(desc.dwHeight);
  // The pitch test keeps every row's reads within its own pitch and also turns away a negative
  // pitch.
  bool sizeOk = width > 0 && height > 0 && width <= kMaxTextureSize && height <= kMaxTextureSize &&
                desc.lPitch >= width * reader.bytesPerPixel;
  if (SUCCEEDED(hr) && !sizeOk) hr = D3DERR_TEXTURE_BADSIZE;
  if (SUCCEEDED(hr)) {
    ColorKey key = ReadColorKey(surface, desc.ddpfPixelFormat);
    hasKey = key.present;
    level.width = width;
    level.height = height;
    level.texels.resize(static_cast<std::size_t>(width) * height);
    // Three bytes of padding let the vectorised key lookup read whole words at any flag.
    level.keyed.resize(key.present ? level.texels.size() + 3 : 0);
    const auto* base = static_cast<const std::uint8_t*>(desc.lpSurface);
    for (int y = 0; y < height; ++y) {
      // Source rows lie lPitch bytes apart and may end in padding; the texels are packed without
      // gaps.
      const std::uint8_t* row = base + static_cast<std::ptrdiff_t>(y) * desc.lPitch;
      std::size_t out = static_cast<std::size_t>(y) * width;
      for (int x = 0; x < width; ++x) {
        std::uint32_t raw = ReadRaw(row + x * reader.bytesPerPixel, reader.bytesPerPixel);
        level.texels[out + x] = ToArgb(reader, raw);
        // Comparing raw values keeps apart palette indices that happen to share a colour.
        if (key.present) level.keyed[out + x] = (raw & key.compareMask) == key.value ? 1 : 0;
      }
    }
    // The level may be reused from an earlier texture, so an unkeyed one must drop the old column
    // table.
    if (key.present) level.unkeyedColumns.Build(level.keyed.data(), width, height);
    else level.unkeyedColumns.Clear();
  }
  surface->Unlock(nullptr);
  return hr;
}

}  // namespace

HRESULT UploadTexture(ddraw::IDirectDrawSurface7* surface, TextureImage& image) {
  std::size_t count = 0;
  win::ComPtr<ddraw::IDirectDrawSurface7> level = win::ComPtr<ddraw::IDirectDrawSurface7>::Share(surface);
  image.hasColorKey = false;
  while (level && count < static_cast<std::size_t>(kMaxMipLevels)) {
    // The vector may move when it grows, so references into it are taken only after this step.
    if (image.levels.size() <= count) image.levels.emplace_back();
    bool hasKey = false;
    HRESULT hr = ConvertLevel(level.Get(), image.levels[count], hasKey);
    if (FAILED(hr)) {
      if (count == 0) return hr;
      break;  // a broken lower level ends the chain; the levels above still serve
    }
    if (count == 0) image.hasColorKey = hasKey;
    // Each level must halve (or keep 1); anything else is not a mip chain.
    if (count > 0) {
      const TextureLevel& above = image.levels[count - 1];
      const TextureLevel& here = image.levels[count];
      // A 64x16 top must be followed by 32x8, 16x4, 8x2, 4x1, 2x1 and 1x1. Breaking before count
      // is raised leaves the misfit to the resize below.
      if (here.width != std::max(1, above.width / 2) || here.height != std::max(1, above.height / 2)) break;
    }
    ++count;
    ddraw::DDSCAPS2 caps;
    caps.dwCaps = ddraw::DDSCAPS_TEXTURE | ddraw::DDSCAPS_MIPMAP;
    win::ComPtr<ddraw::IDirectDrawSurface7> next;
    if (FAILED(level->GetAttachedSurface(&caps, next.ReleaseAndGetAddressOf()))) next.Reset();
    level = next;
  }
  // Drops rejected levels and those left from a longer earlier chain. A top level that fails has
  // already returned, so levels[0] exists for the surface passed in.
  image.levels.resize(count);
  // Only the fused pass reads the pairs, and only for sizes that are powers of two.
  TextureLevel& top = image.levels[0];
  // For other sizes the pairs are cleared, as reused storage may still hold those of an earlier
  // texture.
  if (std::has_single_bit(static_cast<unsigned>(top.width)) && std::has_single_bit(static_cast<unsigned>(top.height)))
    BuildTexelPairs(top);
  else
    top.texelPairs.clear();
  return D3D_OK;
}

// The masks must match exactly, since 565 and 555 share a bit count. On false, layout is left
// untouched.
bool ColorLayoutOf(const ddraw::DDPIXELFORMAT& f, ColorLayout& layout) {
  if (!(f.dwFlags & ddraw::DDPF_RGB)) return false;
  if (f.dwRGBBitCount == 16 && f.dwRBitMask == 0xF800 && f.dwGBitMask == 0x07E0 && f.dwBBitMask == 0x001F) {
    layout = ColorLayout::kRgb565;
    return true;
  }
  if (f.dwRGBBitCount == 16 && f.dwRBitMask == 0x7C00 && f.dwGBitMask == 0x03E0 && f.dwBBitMask == 0x001F) {
    layout = ColorLayout::kRgb555;
    return true;
  }
  // DDPF_ALPHAPIXELS is not looked at, so a 32-bit target with an alpha mask gets this layout too.
  if (f.dwRGBBitCount == 32 && f.dwRBitMask == 0xFF0000 && f.dwGBitMask == 0xFF00 && f.dwBBitMask == 0xFF) {
    layout = ColorLayout::kXrgb8888;
    return true;
  }
  return false;
}

bool DepthLayoutOf(const ddraw::DDPIXELFORMAT& f, int& bytesPerPixel, std::uint32_t& mask) {
  if (!(f.dwFlags & ddraw::DDPF_ZBUFFER)) return false;
  if (f.dwZBufferBitDepth == 16 && f.dwZBitMask == 0xFFFF) {
    bytesPerPixel = 2;
    mask = 0xFFFF;
    return true;
  }
  // The 32-bit word is either all depth or has depth in its low 24 bits; the mask handed back
  // tells the two apart.
  if (f.dwZBufferBitDepth == 32 && (f.dwZBitMask == 0xFFFFFFFFu || f.dwZBitMask == 0x00FFFFFFu)) {
    bytesPerPixel = 4;
    mask = f.dwZBitMask;
    return true;
  }
  return false;
}

}  // namespace d3d
