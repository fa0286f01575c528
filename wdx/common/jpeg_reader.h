// JPEG reader on libjpeg: full-size decoding into a 32-bit bitmap (the display's depth);
// greyscale and CMYK images are converted to RGB.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/gdi/bitmap.h"

namespace wdx {

// Throws ReadError (naming source and libjpeg's complaint) for a file it cannot decode.
std::unique_ptr<gdi::Bitmap> ReadJpeg(std::span<const std::uint8_t> bytes, std::string_view source);

}  // namespace wdx
