// Bitmap storage: index bytes or RGB words, top row first.
#include "platform/gdi/bitmap.h"

#include <stdexcept>

namespace gdi {

Bitmap::Bitmap(int width, int height, int bitCount) : width_(width), height_(height), bitCount_(bitCount) {
  // Tested before the casts below, which would turn -1 into a huge count.
  if (width < 0 || height < 0) throw std::invalid_argument("Bitmap: negative size");
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // Just one of the two pixel stores is sized; the other stays empty, so accessors must match the
  // depth.
  if (Palettized()) {
    indices_.assign(count, 0);
  } else {
    rgb_.assign(count, 0);
  }
}

std::uint32_t Bitmap::RgbAt(int x, int y) const {
  if (!Palettized()) return rgb_[Offset(x, y)];
  const std::uint8_t index = indices_[Offset(x, y)];
  // A new bitmap's colour table is empty, so its pixels read black until entries are added.
  if (index >= colorTable_.size()) return 0;
  const RGBQUAD& q = colorTable_[index];
  return (std::uint32_t{q.rgbRed} << 16) | (std::uint32_t{q.rgbGreen} << 8) | q.rgbBlue;
}

}  // namespace gdi
