// Uncompressed BMP rows (1 to 32 bits) into a bitmap; dispatches run-length data to its decoder.
#include "wdx/common/bmp_pixels.h"

#include <bit>
#include <string>

#include "wdx/common/read_error.h"

namespace wdx {
namespace {

// Extracts one colour channel given by a bit mask and widens it to 8 bits.
class Channel {
 public:
  // The shift drops the zero bits below the mask and max_ is the channel's largest value: 0x7C00
  // gives shift 10 and max_ 31. A zero mask skips the bit count and leaves max_ at 0.
  explicit Channel(std::uint32_t mask)
      : mask_(mask), shift_(mask ? std::countr_zero(mask) : 0), max_(mask ? mask >> shift_ : 0) {}
  std::uint32_t operator()(std::uint32_t pixel) const {
    // A channel without a mask reads as 0, and this return also keeps the division below from
    // dividing by zero.
    if (max_ == 0) return 0;
    const std::uint32_t value = (pixel & mask_) >> shift_;
    if (max_ == 0xFF) return value;
    // Adding half of max_ rounds to nearest: 16 of 31 becomes (4080 + 15) / 31 = 132. The product
    // needs 64 bits because a wide mask can yield values near 2^32.
    return static_cast<std::uint32_t>((std::uint64_t{value} * 255 + max_ / 2) / max_);
  }

 private:
  std::uint32_t mask_;
  int shift_;
  std::uint32_t max_;
};

std::uint32_t LittleEndian(const std::uint8_t* p, int bytes) {
  std::uint32_t value = 0;
  // Starts at the last byte, the most significant one, so 34 12 becomes 0x1234.
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

void UnpackIndexRow(const std::uint8_t* in, int bits, gdi::Bitmap& bitmap, int y) {
  std::uint8_t* out = bitmap.IndexRow(y);
  const int perByte = 8 / bits;
  const int valueMask = (1 << bits) - 1;
  for (int x = 0; x < bitmap.Width(); ++x) {
    // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 reads byte 1 with shift 8 - 4
    // * 2 = 0, its low nibble.
    const int shift = 8 - bits * (x % perByte + 1);
    out[x] = static_cast<std::uint8_t>((in[x / perByte] >> shift) & valueMask);
  }
}

void UnpackRgbRow(const std::uint8_t* in, const BmpLayout& layout, gdi::Bitmap& bitmap, int y) {
  std::uint32_t* out = bitmap.RgbRow(y);
  if (layout.bits == 24) {
    // Bytes stored blue, green, red already combine to 0xRRGGBB, so the masks are not consulted.
    for (int x = 0; x < bitmap.Width(); ++x, in += 3) out[x] = LittleEndian(in, 3);
    return;
  }
  const Channel red(layout.masks[0]), green(layout.masks[1]), blue(layout.masks[2]);
  const int bytes = layout.bits / 8;
  for (int x = 0; x < bitmap.Width(); ++x, in += bytes) {
    const std::uint32_t p = LittleEndian(in, bytes);
    out[x] = (red(p) << 16) | (green(p) << 8) | blue(p);
  }
}

// Reads rows without bounds checks and so relies on CheckUncompressedSize having passed for the
// same layout.
void DecodeUncompressed(std::span<const std::uint8_t> data, const BmpLayout& layout, gdi::Bitmap& bitmap) {
  const std::uint64_t rowBytes = (static_cast<std::uint64_t>(layout.width) * layout.bits + 7) / 8;
  // Rows start on 4-byte boundaries: 3 pixels at 24 bits take 9 bytes and a stride of 12.
  const std::uint64_t stride = (rowBytes + 3) / 4 * 4;
  const std::int64_t rows = layout.Rows();
  for (std::int64_t r = 0; r < rows; ++r) {
    const int y = static_cast<int>(layout.TopDown() ? r : rows - 1 - r);
    const std::uint8_t* in = data.data() + r * stride;
    if (layout.bits <= 8) {
      UnpackIndexRow(in, layout.bits, bitmap, y);
    } else {
      UnpackRgbRow(in, layout, bitmap, y);
    }
  }
}

// The last row may lack its padding; everything before it must be there in full.
void CheckUncompressedSize(std::size_t available, const BmpLayout& layout, std::string_view source) {
  const std::uint64_t rowBytes = (static_cast<std::uint64_t>(layout.width) * layout.bits + 7) / 8;
  const std::uint64_t stride = (rowBytes + 3) / 4 * 4;
  // Needs at least one row, since zero rows would wrap the subtraction. A 3x2 image at 24 bits
  // needs 12 + 9 = 21 bytes.
  const std::uint64_t needed = stride * static_cast<std::uint64_t>(layout.Rows() - 1) + rowBytes;
  if (needed > available) {
    throw ReadError(source, "BMP pixel data truncated: " + std::to_string(layout.width) + "x" +
                                std::to_string(layout.Rows()) + " needs " + std::to_string(needed) + " bytes, " +
                                std::to_string(available) + " present");
  }
}

// Run-length data may stop early, so its byte count cannot vouch for the dimensions; the pixel
// count is limited instead.
void CheckCompressedSize(const BmpLayout& layout, std::string_view source) {
  if (static_cast<std::uint64_t>(layout.width) * static_cast<std::uint64_t>(layout.Rows()) > kMaxCompressedPixels) {
    throw ReadError(source, "BMP size " + std::to_string(layout.width) + "x" + std::to_string(layout.Rows()) +
                                " is too large for a run-length image");
  }
}

}  // namespace

std::unique_ptr<gdi::Bitmap> DecodeBmpPixels(std::span<const std::uint8_t> data, const BmpLayout& layout,
                                             std::vector<gdi::RGBQUAD> colorTable, std::string_view source) {
  const bool runLength = layout.compression == kRle8 || layout.compression == kRle4;
  // Both checks come before the bitmap is created, so a false size in a header is refused before
  // memory is reserved for it.
  if (runLength) {
    CheckCompressedSize(layout, source);
  } else {
    CheckUncompressedSize(data.size(), layout, source);
  }
  auto bitmap = std::make_unique<gdi::Bitmap>(static_cast<int>(layout.width), static_cast<int>(layout.Rows()),
                                              layout.bits);
  bitmap->ColorTable() = std::move(colorTable);
  if (runLength) {
    DecodeBmpRunLength(data, layout, *bitmap);
  } else {
    DecodeUncompressed(data, layout, *bitmap);
  }
  return bitmap;
}

}  // namespace wdx
