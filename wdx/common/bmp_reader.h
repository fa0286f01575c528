// Windows BMP reader: 1, 4, 8, 16, 24 and 32 bits, RLE4 and RLE8, bit fields, top-down and
// bottom-up rows, OS/2 core headers. The bitmap keeps the file's bit depth and colour table.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/gdi/bitmap.h"

namespace wdx {

// Throws ReadError (naming source) for a file that is not a BMP it can read.
std::unique_ptr<gdi::Bitmap> ReadBmp(std::span<const std::uint8_t> bytes, std::string_view source);

}  // namespace wdx
