// Conversion of an uncompressed BMP file (1, 4, 8, 24 or 32 bits per pixel) to a 24-bit BMP file,
// as the unpacking of the demo's bitmap resources needs it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace demo {

// Throws std::runtime_error for anything that is not a well-formed uncompressed BMP.
std::vector<std::uint8_t> ConvertBmpTo24Bits(std::span<const std::uint8_t> bmp);

}  // namespace demo
