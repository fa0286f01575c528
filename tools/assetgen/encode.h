// File encoders of the generator: BMP (24-bit, 8-bit with an adaptive palette, 4-bit two-colour
// mask) and JPEG through libjpeg. Every encoder is deterministic for a given picture.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/assetgen/image.h"

namespace assetgen {

using Bytes = std::vector<std::uint8_t>;

Bytes EncodeBmp24(const Image& image);

// 8 bits per pixel. The fixed colours (0x00RRGGBB) take the first palette entries and are used
// only by pixels of exactly that colour (so a dark pixel never turns into a transparent black);
// the other entries come from a median cut of the remaining pixels.
Bytes EncodeBmp8(const Image& image, const std::vector<std::uint32_t>& fixedColours);

// 4 bits per pixel, palette of two: entry 0 black (outside), entry 1 white (inside).
Bytes EncodeBmp4Mask(int width, int height, const std::function<bool(int x, int y)>& inside);

// Baseline JPEG, three components, the given quality.
Bytes EncodeJpeg(const Image& image, int quality);

}  // namespace assetgen
