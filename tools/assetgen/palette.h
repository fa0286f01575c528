// Colour reduction to at most 256 entries by median cut, for the 8-bit bitmaps.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/assetgen/image.h"

namespace assetgen {

struct IndexedImage {
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB
  std::vector<std::uint8_t> indices;   // row-major, top row first
};

IndexedImage Quantize(const Image& image, const std::vector<std::uint32_t>& fixedColours);

}  // namespace assetgen
