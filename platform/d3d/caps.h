// What our devices report: the device descriptions of the software and the hardware device
// (the same rasterizer, the hardware one flagged D3DDEVCAPS_HWRASTERIZATION), and the texture
// and z-buffer formats they offer.
#pragma once

#include <span>

#include "platform/d3d/d3d.h"

namespace d3d {

D3DDEVICEDESC7 DeviceDescription(bool hardware);
// Textures: ARGB 1555, ARGB 4444, RGB 565, ARGB 8888, RGB 888 in 32 bits, 8-bit palettized.
std::span<const ddraw::DDPIXELFORMAT> TextureFormats();
// Z-buffers: 16 bits, 24 bits beside 8 stencil bits, 32 bits.
std::span<const ddraw::DDPIXELFORMAT> ZBufferFormats();

}  // namespace d3d
