// A block of pixels in memory with its pixel format: what device contexts draw into and what
// DirectDraw surfaces are made of. The format is described by channel masks, as DirectDraw does.
#pragma once

#include <cstdint>

namespace gdi {

struct PixelFormat {
  int bitCount = 32;        // 8, 16, 24 or 32
  bool palettized = false;  // 8-bit indices into a 256-entry palette
  std::uint32_t redMask = 0xFF0000;
  std::uint32_t greenMask = 0x00FF00;
  std::uint32_t blueMask = 0x0000FF;
  std::uint32_t alphaMask = 0;
  friend bool operator==(const PixelFormat&, const PixelFormat&) = default;
};

struct PixelBuffer {
  std::uint8_t* bits = nullptr;  // top row first
  int pitch = 0;                 // bytes from one row to the next
  int width = 0;
  int height = 0;
  PixelFormat format;
  // Palettized formats: 256 colours as 0xAARRGGBB (alpha from the palette's flags byte), or none.
  const std::uint32_t* palette = nullptr;
};

}  // namespace gdi
