// Conversion between raw pixels of a PixelFormat and 0xAARRGGBB colours. Built once per format
// (lookup tables per channel), so per-pixel work is shifts, masks and table reads.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/gdi/pixel_buffer.h"

namespace gdi {

class PixelCodec {
 public:
  // palette: 256 colours 0xAARRGGBB for palettized formats; it is read, not copied, so later
  // changes of the palette are seen.
  explicit PixelCodec(const PixelFormat& format, const std::uint32_t* palette = nullptr);

  const PixelFormat& Format() const { return format_; }
  int BytesPerPixel() const { return bytesPerPixel_; }
  // The bits that carry colour (alpha excluded); colour keys compare these.
  std::uint32_t ColorBits() const { return colorBits_; }

  // 0xAARRGGBB to a raw pixel. Palettized: the nearest palette entry by RGB distance (no
  // palette: the red component is the index).
  std::uint32_t Encode(std::uint32_t argb) const {
    if (format_.palettized) return NearestIndex(argb);
    return EncodeChannel(red_, (argb >> 16) & 0xFF) | EncodeChannel(green_, (argb >> 8) & 0xFF) |
           EncodeChannel(blue_, argb & 0xFF) | EncodeChannel(alpha_, argb >> 24);
  }
  // Raw pixel to 0xAARRGGBB; formats without alpha give alpha 0xFF.
  std::uint32_t Decode(std::uint32_t raw) const {
    if (format_.palettized) {
      const std::uint32_t index = raw & 0xFF;
      return palette_ ? palette_[index] : 0xFF000000u | (index * 0x010101u);
    }
    const std::uint32_t alpha = alpha_.mask ? DecodeChannel(alpha_, raw) : 0xFF;
    return (alpha << 24) | (DecodeChannel(red_, raw) << 16) | (DecodeChannel(green_, raw) << 8) |
           DecodeChannel(blue_, raw);
  }

  static std::uint32_t Load(const std::uint8_t* at, int bytes) {
    std::uint32_t v = 0;
    std::memcpy(&v, at, static_cast<std::size_t>(bytes));  // little-endian: low byte first
    return v;
  }
  static void Store(std::uint8_t* at, int bytes, std::uint32_t value) {
    std::memcpy(at, &value, static_cast<std::size_t>(bytes));
  }

 private:
  struct Channel {
    int shift = 0;  // position of the lowest mask bit
    int bits = 0;   // mask width, at most 8 used
    std::uint32_t mask = 0;
    std::array<std::uint8_t, 256> expand{};  // channel value -> 8 bits
  };
  static Channel MakeChannel(std::uint32_t mask);
  // Kept in the header: they run once per pixel of every converting copy.
  static std::uint32_t EncodeChannel(const Channel& c, std::uint32_t value8) {
    if (c.mask == 0) return 0;
    return ((value8 >> (8 - c.bits)) << c.shift) & c.mask;
  }
  static std::uint32_t DecodeChannel(const Channel& c, std::uint32_t raw) {
    if (c.mask == 0) return 0;
    return c.expand[(raw >> c.shift) & ((1u << c.bits) - 1)];
  }
  std::uint32_t NearestIndex(std::uint32_t argb) const;

  PixelFormat format_;
  const std::uint32_t* palette_ = nullptr;
  int bytesPerPixel_ = 4;
  std::uint32_t colorBits_ = 0;
  Channel red_, green_, blue_, alpha_;
};

}  // namespace gdi
