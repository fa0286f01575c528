// Pixel encoding and decoding through per-channel shifts and expansion tables.
#include "platform/gdi/pixel_codec.h"

#include <bit>

namespace gdi {

PixelCodec::Channel PixelCodec::MakeChannel(std::uint32_t mask) {
  Channel c;
  c.mask = mask;
  if (mask == 0) return c;
  c.shift = std::countr_zero(mask);
  const int width = 32 - std::countl_zero(mask) - c.shift;
  // Wider channels keep their top 8 bits; narrower ones are scaled (rounded) so that the
  // largest value maps to 0xFF.
  c.bits = width > 8 ? 8 : width;
  if (width > 8) c.shift += width - 8;
  const std::uint32_t top = (1u << c.bits) - 1;
  // Codecs are built per call (text, fills, presents): eight-bit channels, the common case, skip
  // the divisions, whose result would be v itself.
  if (c.bits == 8) {
    for (std::uint32_t v = 0; v <= top; ++v) c.expand[v] = static_cast<std::uint8_t>(v);
    return c;
  }
  for (std::uint32_t v = 0; v <= top; ++v) c.expand[v] = static_cast<std::uint8_t>((v * 255 + top / 2) / top);
  return c;
}

PixelCodec::PixelCodec(const PixelFormat& format, const std::uint32_t* palette)
    : format_(format), palette_(palette), bytesPerPixel_((format.bitCount + 7) / 8) {
  if (bytesPerPixel_ < 1) bytesPerPixel_ = 1;
  if (bytesPerPixel_ > 4) bytesPerPixel_ = 4;
  if (format.palettized) {
    colorBits_ = 0xFF;
    return;
  }
  red_ = MakeChannel(format.redMask);
  green_ = MakeChannel(format.greenMask);
  blue_ = MakeChannel(format.blueMask);
  alpha_ = MakeChannel(format.alphaMask);
  colorBits_ = format.redMask | format.greenMask | format.blueMask;
}

std::uint32_t PixelCodec::NearestIndex(std::uint32_t argb) const {
  const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  if (!palette_) return static_cast<std::uint32_t>(r);
  int best = 0;
  int bestDistance = 1 << 30;
  for (int i = 0; i < 256 && bestDistance != 0; ++i) {
    const int dr = r - static_cast<int>((palette_[i] >> 16) & 0xFF);
    const int dg = g - static_cast<int>((palette_[i] >> 8) & 0xFF);
    const int db = b - static_cast<int>(palette_[i] & 0xFF);
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return static_cast<std::uint32_t>(best);
}

}  // namespace gdi
