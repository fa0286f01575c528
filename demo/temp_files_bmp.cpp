// BMP to 24-bit BMP: decoding is the family's BMP reader; this file only writes the result.
#include "demo/temp_files_bmp.h"

#include "wdx/common/bmp_reader.h"

namespace demo {
namespace {

// Builds a 24-bit BMP in memory: a 14-byte file header and a 40-byte info header, 54 bytes
// together, then the pixel rows. ConvertBmpTo24Bits decodes its input with ReadBmp and hands the
// bitmap to EncodeBmp24.
constexpr std::uint32_t kHeadersSize = 14 + 40;

// Shifting out the low byte first gives the little-endian order BMP needs on any host: 54 becomes
// 36 00 00 00 in hex.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp24(const gdi::Bitmap& bitmap) {
  const int width = bitmap.Width(), height = bitmap.Height();
  // Each row is padded to a multiple of 4 bytes: width 5 needs 15 and takes 16, while width 4
  // takes exactly 12.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  const auto imageSize = static_cast<std::uint32_t>(stride * height);
  std::vector<std::uint8_t> out;
  out.reserve(kHeadersSize + imageSize);
  out.push_back('B'), out.push_back('M');
  Put32(out, kHeadersSize + imageSize), Put32(out, 0), Put32(out, kHeadersSize);
  Put32(out, 40), Put32(out, static_cast<std::uint32_t>(width)), Put32(out, static_cast<std::uint32_t>(height));
  Put16(out, 1), Put16(out, 24), Put32(out, 0), Put32(out, imageSize);
  Put32(out, 2835), Put32(out, 2835), Put32(out, 0), Put32(out, 0);
  for (int y = height - 1; y >= 0; --y) {  // BMP rows run bottom-up
    const std::size_t start = out.size();
    for (int x = 0; x < width; ++x) {
      const std::uint32_t rgb = bitmap.RgbAt(x, y);
      // BMP stores blue, green, red, so the low byte of the RgbAt value goes first.
      out.push_back(static_cast<std::uint8_t>(rgb)), out.push_back(static_cast<std::uint8_t>(rgb >> 8));
      out.push_back(static_cast<std::uint8_t>(rgb >> 16));
    }
    out.resize(start + stride, 0);
  }
  return out;
}

std::vector<std::uint8_t> ConvertBmpTo24Bits(std::span<const std::uint8_t> bmp, std::string_view source) {
  return EncodeBmp24(*wdx::ReadBmp(bmp, source));
}

}  // namespace demo
