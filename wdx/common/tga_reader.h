// TGA reader for uncompressed (type 2) and run-length (type 10) true-colour images.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "wdx/common/image_sources.h"

namespace wdx {

// Fills image. False (image left without pixels) when the header is not accepted (colour map
// present, type other than 2 and 10) or the image has no pixels. Throws ReadError for a file
// too short for its header or an image larger than its data can describe.
bool ReadTarga(std::span<const std::uint8_t> bytes, std::string_view source, TTargaImage& image);

}  // namespace wdx
