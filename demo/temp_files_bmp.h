// Conversion of a BMP file of any depth the family reads to a 24-bit BMP file, as the unpacking
// of the demo's bitmap resources needs it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/gdi/bitmap.h"

namespace demo {

// A bottom-up 24-bit BMP file of the bitmap's colours.
std::vector<std::uint8_t> EncodeBmp24(const gdi::Bitmap& bitmap);

// Reads the BMP (throws wdx::ReadError naming source when it is not one) and re-encodes it.
std::vector<std::uint8_t> ConvertBmpTo24Bits(std::span<const std::uint8_t> bmp, std::string_view source);

}  // namespace demo
