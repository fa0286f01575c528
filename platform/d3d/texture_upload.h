// Reading DirectDraw surfaces for the device: texture surfaces (every mip level, every pixel
// format the texture enumeration offers, palettes, source colour keys) into the sampler's
// packed layout, and the render target's and z-buffer's pixel formats into target layouts.
#pragma once

#include <array>
#include <cstdint>

#include "platform/d3d/d3d.h"
#include "platform/d3d/raster_state.h"

namespace d3d {

constexpr int kMaxTextureSize = 4096;
constexpr int kMaxMipLevels = 13;

// Converts `surface` and the mip levels attached below it into `image`, reusing its storage.
// Returns D3D_OK or the failure (a lock that fails, a format or size the device cannot read).
HRESULT UploadTexture(ddraw::IDirectDrawSurface7* surface, TextureImage& image);

// The content versions of the surfaces of a texture's mip chain, top level first.
struct ChainVersions {
  std::array<std::uint64_t, kMaxMipLevels> versions{};
  int count = 0;
  bool operator==(const ChainVersions&) const = default;
};

// Reads the versions of `surface` and its mip levels. False when some level cannot vouch for its
// contents (not a surface of our DirectDraw layer, palettized, or lost): such a texture is read
// again in every scene.
bool ReadChainVersions(ddraw::IDirectDrawSurface7* surface, ChainVersions& out);

// The render-target layout of a pixel format; false when the device cannot draw into it.
bool ColorLayoutOf(const ddraw::DDPIXELFORMAT& format, ColorLayout& layout);
// Bytes per pixel and depth mask of a z-buffer format; false when unusable.
bool DepthLayoutOf(const ddraw::DDPIXELFORMAT& format, int& bytesPerPixel, std::uint32_t& mask);

}  // namespace d3d
