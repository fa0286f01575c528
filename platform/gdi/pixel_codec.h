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
  std::uint32_t Encode(std::uint32_t argb) const;
  // Raw pixel to 0xAARRGGBB; formats without alpha give alpha 0xFF.
  std::uint32_t Decode(std::uint32_t raw) const;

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
  static std::uint32_t EncodeChannel(const Channel& c, std::uint32_t value8);
  static std::uint32_t DecodeChannel(const Channel& c, std::uint32_t raw);
  std::uint32_t NearestIndex(std::uint32_t argb) const;

  PixelFormat format_;
  const std::uint32_t* palette_ = nullptr;
  int bytesPerPixel_ = 4;
  std::uint32_t colorBits_ = 0;
  Channel red_, green_, blue_, alpha_;
};

}  // namespace gdi
