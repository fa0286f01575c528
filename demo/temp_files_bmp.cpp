// BMP to 24-bit BMP: reads the header, the colour table and the rows with every size checked
// against the bytes present, then writes a bottom-up 24-bit file.
#include "demo/temp_files_bmp.h"

#include <stdexcept>
#include <string>

namespace demo {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::int64_t kMaxPixels = 64ll * 1024 * 1024;

[[noreturn]] void Bad(const std::string& why) { throw std::runtime_error("Bad bitmap resource: " + why); }

std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

struct Layout {
  int width = 0, height = 0, bits = 0;
  bool topDown = false;
  std::size_t headerSize = 0, pixelOffset = 0, stride = 0, paletteEntries = 0;
};

Layout ReadLayout(std::span<const std::uint8_t> bmp) {
  if (bmp.size() < kFileHeaderSize + kInfoHeaderSize || bmp[0] != 'B' || bmp[1] != 'M') Bad("no BMP header");
  Layout l;
  l.pixelOffset = U32(bmp, 10);
  l.headerSize = U32(bmp, 14);
  if (l.headerSize < kInfoHeaderSize || l.headerSize > bmp.size() - kFileHeaderSize) Bad("unsupported header");
  const auto width = static_cast<std::int32_t>(U32(bmp, 18));
  const auto height = static_cast<std::int32_t>(U32(bmp, 22));
  l.bits = U16(bmp, 28);
  if (U32(bmp, 30) != 0) Bad("compressed bitmaps are not supported");
  if (l.bits != 1 && l.bits != 4 && l.bits != 8 && l.bits != 24 && l.bits != 32) Bad("unsupported bit depth");
  if (width <= 0 || height == 0 || height == INT32_MIN) Bad("empty or invalid size");
  l.width = width;
  l.height = height < 0 ? -height : height;
  l.topDown = height < 0;
  if (static_cast<std::int64_t>(l.width) * l.height > kMaxPixels) Bad("too large");
  l.stride = (static_cast<std::size_t>(l.width) * l.bits + 31) / 32 * 4;
  const std::uint32_t used = U32(bmp, 46);
  l.paletteEntries = l.bits <= 8 ? (used ? used : 1u << l.bits) : 0;
  if (l.paletteEntries > 256) Bad("colour table too large");
  const std::size_t paletteEnd = kFileHeaderSize + l.headerSize + 4 * l.paletteEntries;
  if (paletteEnd > bmp.size() || l.pixelOffset < paletteEnd) Bad("colour table truncated");
  if (l.pixelOffset > bmp.size() || (bmp.size() - l.pixelOffset) / l.stride < static_cast<std::size_t>(l.height))
    Bad("pixel rows truncated");
  return l;
}

// Blue, green, red of pixel x of a stored row.
void PixelBgr(std::span<const std::uint8_t> bmp, const Layout& l, const std::uint8_t* row, int x, std::uint8_t* out) {
  if (l.bits >= 24) {
    const std::uint8_t* p = row + static_cast<std::size_t>(x) * (l.bits / 8);
    out[0] = p[0], out[1] = p[1], out[2] = p[2];
    return;
  }
  const int bitPos = x * l.bits;
  const int shift = 8 - l.bits - bitPos % 8;
  const unsigned index = (row[bitPos / 8] >> shift) & ((1u << l.bits) - 1);
  if (index >= l.paletteEntries) {
    out[0] = out[1] = out[2] = 0;  // an index beyond the table reads as black
    return;
  }
  const std::size_t entry = kFileHeaderSize + l.headerSize + 4 * index;
  out[0] = bmp[entry], out[1] = bmp[entry + 1], out[2] = bmp[entry + 2];
}

}  // namespace

std::vector<std::uint8_t> ConvertBmpTo24Bits(std::span<const std::uint8_t> bmp) {
  const Layout l = ReadLayout(bmp);
  const std::size_t outStride = (static_cast<std::size_t>(l.width) * 3 + 3) / 4 * 4;
  const std::size_t imageSize = outStride * l.height;
  std::vector<std::uint8_t> out;
  out.reserve(kFileHeaderSize + kInfoHeaderSize + imageSize);
  out.push_back('B'), out.push_back('M');
  Put32(out, static_cast<std::uint32_t>(kFileHeaderSize + kInfoHeaderSize + imageSize));
  Put32(out, 0), Put32(out, kFileHeaderSize + kInfoHeaderSize);
  Put32(out, kInfoHeaderSize), Put32(out, l.width), Put32(out, l.height);
  Put16(out, 1), Put16(out, 24), Put32(out, 0), Put32(out, static_cast<std::uint32_t>(imageSize));
  Put32(out, 2835), Put32(out, 2835), Put32(out, 0), Put32(out, 0);
  // Output rows are bottom-up; pick the stored row that holds the same image row.
  for (int outRow = 0; outRow < l.height; ++outRow) {
    const int stored = l.topDown ? l.height - 1 - outRow : outRow;
    const std::uint8_t* row = bmp.data() + l.pixelOffset + static_cast<std::size_t>(stored) * l.stride;
    const std::size_t start = out.size();
    out.resize(start + outStride, 0);
    for (int x = 0; x < l.width; ++x) PixelBgr(bmp, l, row, x, out.data() + start + 3 * static_cast<std::size_t>(x));
  }
  return out;
}

}  // namespace demo
