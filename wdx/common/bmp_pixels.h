// What the BMP reader knows once the headers are read, and the pixel decoders that turn the
// data after the headers into a bitmap (uncompressed rows and the two run-length codings).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/gdi/bitmap.h"

namespace wdx {

// Compression codes of the BMP info header.
inline constexpr std::uint32_t kRgb = 0;
inline constexpr std::uint32_t kRle8 = 1;
inline constexpr std::uint32_t kRle4 = 2;
inline constexpr std::uint32_t kBitFields = 3;
inline constexpr std::uint32_t kAlphaBitFields = 6;

struct BmpLayout {
  std::int64_t width = 0;
  std::int64_t height = 0;  // negative: rows stored from the top
  std::uint16_t bits = 0;
  std::uint32_t compression = kRgb;
  std::uint32_t colorsUsed = 0;
  std::array<std::uint32_t, 3> masks{};  // red, green, blue for 16 and 32 bits
  bool core = false;                     // OS/2 12-byte header: 3-byte colour table entries
  std::size_t tableOffset = 0;

  std::int64_t Rows() const { return height < 0 ? -height : height; }
  bool TopDown() const { return height < 0; }
};

// data starts at the pixel offset of the file. Throws ReadError when the uncompressed rows are
// not all present or the image is too large for its data.
std::unique_ptr<gdi::Bitmap> DecodeBmpPixels(std::span<const std::uint8_t> data, const BmpLayout& layout,
                                             std::vector<gdi::RGBQUAD> colorTable, std::string_view source);

// Run-length decoding of RLE8 and RLE4 data into the bitmap's index rows.
// Data that ends before its end-of-bitmap code leaves the pixels it did not reach at index 0.
void DecodeBmpRunLength(std::span<const std::uint8_t> data, const BmpLayout& layout, gdi::Bitmap& bitmap);

}  // namespace wdx
