// BMP encoders: bottom-up rows padded to four bytes, BITMAPINFOHEADER, no compression.
#include <algorithm>
#include <array>
#include <map>

#include "tools/assetgen/encode.h"
#include "tools/assetgen/palette.h"

namespace assetgen {
namespace {

// Assembles whole BMP files in memory: Header writes the two headers and the palette, then each
// encoder appends its rows from the bottom of the picture up. Stride supplies both the image size
// in the header and the padded row length, so the two agree. Integers are written low byte first
// by shifting, whatever the byte order of the host.
void Put32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Rounds a row up to whole 32-bit words: 75 pixels at 24 bits are 1800 bits, giving 57 words or
// 228 bytes, 3 of them padding.
std::size_t Stride(int width, int bits) { return (static_cast<std::size_t>(width) * bits + 31) / 32 * 4; }

Bytes Header(int width, int height, int bits, const std::vector<std::uint32_t>& palette) {
  const std::size_t offset = 14 + 40 + 4 * palette.size();
  const std::size_t imageSize = Stride(width, bits) * height;
  Bytes out;
  out.reserve(offset + imageSize);
  out.push_back('B'), out.push_back('M');
  Put32(out, static_cast<std::uint32_t>(offset + imageSize));
  Put32(out, 0), Put32(out, static_cast<std::uint32_t>(offset));
  // A positive height declares bottom-up rows, so the encoders must count y downwards.
  Put32(out, 40), Put32(out, width), Put32(out, height);
  Put16(out, 1), Put16(out, static_cast<std::uint16_t>(bits)), Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(imageSize));
  Put32(out, 2835), Put32(out, 2835);
  Put32(out, static_cast<std::uint32_t>(palette.size())), Put32(out, 0);
  for (std::uint32_t c : palette) Put32(out, c & 0xFFFFFFu);  // B, G, R, 0 in file order
  return out;
}

}  // namespace

Bytes EncodeBmp24(const Image& image) {
  Bytes out = Header(image.Width(), image.Height(), 24, {});
  const std::size_t stride = Stride(image.Width(), 24);
  for (int y = image.Height() - 1; y >= 0; --y) {
    const std::size_t start = out.size();
    for (int x = 0; x < image.Width(); ++x) {
      const std::uint32_t c = image.Packed(x, y);
      out.push_back(c & 255), out.push_back((c >> 8) & 255), out.push_back((c >> 16) & 255);
    }
    out.resize(start + stride, 0);
  }
  return out;
}

Bytes EncodeBmp8(const Image& image, const std::vector<std::uint32_t>& fixedColours) {
  // Quantizing comes first because the palette length decides where the pixel data starts.
  const IndexedImage indexed = Quantize(image, fixedColours);
  Bytes out = Header(image.Width(), image.Height(), 8, indexed.palette);
  const std::size_t stride = Stride(image.Width(), 8);
  for (int y = image.Height() - 1; y >= 0; --y) {
    const std::size_t start = out.size();
    const auto row = indexed.indices.begin() + static_cast<std::ptrdiff_t>(y) * image.Width();
    out.insert(out.end(), row, row + image.Width());
    out.resize(start + stride, 0);
  }
  return out;
}

Bytes EncodeBmp4Mask(int width, int height, const std::function<bool(int x, int y)>& inside) {
  Bytes out = Header(width, height, 4, {0x000000u, 0xFFFFFFu});
  const std::size_t stride = Stride(width, 4);
  for (int y = height - 1; y >= 0; --y) {
    const std::size_t start = out.size();
    // The row is zeroed first, so pixels outside already hold entry 0 and only inside ones need
    // setting.
    out.resize(start + stride, 0);
    for (int x = 0; x < width; ++x) {
      // Two pixels share a byte, the left one in the high half: x = 5 sets the low half of byte 2.
      if (inside(x, y)) out[start + x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? 0x10 : 0x01);
    }
  }
  return out;
}

}  // namespace assetgen
