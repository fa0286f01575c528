// Windows BMP reader. Headers and colour table are read through a bounds-checked cursor;
// uncompressed pixel data must be wholly present (its size follows from the header), while
// run-length data may end early, leaving the pixels it did not reach at index 0.
#include "wdx/common/bmp_reader.h"

#include <algorithm>
#include <string>

#include "wdx/common/bmp_pixels.h"
#include "wdx/common/byte_reader.h"
#include "wdx/common/read_error.h"

namespace wdx {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kMasksInHeaderSize = 52;  // V2 and later headers carry the masks

BmpLayout ReadInfoHeader(ByteReader& in) {
  BmpLayout b;
  const std::uint32_t size = in.U32("BMP header");
  if (size == kCoreHeaderSize) {
    b.core = true;
    b.width = in.U16("BMP header");
    b.height = in.U16("BMP header");
    in.Skip(2, "BMP header");  // planes
    b.bits = in.U16("BMP header");
    b.tableOffset = kFileHeaderSize + size;
    return b;
  }
  if (size < kInfoHeaderSize) throw ReadError(in.Source(), "unsupported BMP header size " + std::to_string(size));
  b.width = in.I32("BMP header");
  b.height = in.I32("BMP header");
  in.Skip(2, "BMP header");  // planes
  b.bits = in.U16("BMP header");
  b.compression = in.U32("BMP header");
  in.Skip(12, "BMP header");  // image size, resolution: not needed
  b.colorsUsed = in.U32("BMP header");
  in.Skip(4, "BMP header");  // important colours
  const bool withMasks = b.compression == kBitFields || b.compression == kAlphaBitFields;
  if (size >= kMasksInHeaderSize || withMasks) {
    for (std::uint32_t& mask : b.masks) mask = in.U32("BMP colour masks");
  }
  in.Seek(kFileHeaderSize + size, "BMP header");
  b.tableOffset = kFileHeaderSize + size;
  // An info header of 40 bytes keeps its masks after the header, before the colour table.
  if (size < kMasksInHeaderSize && withMasks) b.tableOffset += b.compression == kAlphaBitFields ? 16 : 12;
  return b;
}

void CheckFormat(const BmpLayout& b, std::string_view source) {
  const auto fail = [&](const std::string& fault) { throw ReadError(source, fault); };
  if (b.width <= 0 || b.height == 0) fail("invalid BMP size " + std::to_string(b.width) + "x" + std::to_string(b.height));
  if (b.bits != 1 && b.bits != 4 && b.bits != 8 && b.bits != 16 && b.bits != 24 && b.bits != 32) {
    fail("unsupported BMP bit depth " + std::to_string(b.bits));
  }
  const bool ok = b.compression == kRgb || (b.compression == kRle8 && b.bits == 8) ||
                  (b.compression == kRle4 && b.bits == 4) ||
                  ((b.compression == kBitFields || b.compression == kAlphaBitFields) && (b.bits == 16 || b.bits == 32));
  if (!ok) fail("unsupported BMP compression " + std::to_string(b.compression) + " at " + std::to_string(b.bits) + " bits");
}

// Reads the colour table: clrUsed entries when given (at most 2^bits), else 2^bits; an OS/2
// core table ends where the pixels begin when that comes sooner.
std::vector<gdi::RGBQUAD> ReadColorTable(ByteReader& in, const BmpLayout& b, std::uint32_t pixelOffset) {
  const std::uint32_t full = 1u << b.bits;
  std::uint32_t count = (b.colorsUsed != 0 && b.colorsUsed < full) ? b.colorsUsed : full;
  const std::size_t entrySize = b.core ? 3 : 4;
  if (b.core && pixelOffset > b.tableOffset) {
    count = std::min<std::uint32_t>(count, static_cast<std::uint32_t>((pixelOffset - b.tableOffset) / entrySize));
  }
  in.Seek(b.tableOffset, "BMP colour table");
  std::vector<gdi::RGBQUAD> table(count);
  for (gdi::RGBQUAD& q : table) {
    const auto e = in.Take(entrySize, "BMP colour table");
    q.rgbBlue = e[0];
    q.rgbGreen = e[1];
    q.rgbRed = e[2];
  }
  return table;
}

}  // namespace

std::unique_ptr<gdi::Bitmap> ReadBmp(std::span<const std::uint8_t> bytes, std::string_view source) {
  ByteReader in(bytes, source);
  const auto magic = in.Take(2, "BMP file header");
  if (magic[0] != 'B' || magic[1] != 'M') throw ReadError(source, "not a BMP file (no BM signature)");
  in.Skip(8, "BMP file header");  // file size (often wrong in real files) and reserved words
  const std::uint32_t pixelOffset = in.U32("BMP file header");
  BmpLayout layout = ReadInfoHeader(in);
  CheckFormat(layout, source);
  if (layout.compression == kRgb && layout.bits == 16) layout.masks = {0x7C00, 0x03E0, 0x001F};
  if (layout.compression == kRgb && layout.bits == 32) layout.masks = {0xFF0000, 0x00FF00, 0x0000FF};

  std::vector<gdi::RGBQUAD> table;
  if (layout.bits <= 8) table = ReadColorTable(in, layout, pixelOffset);
  if (pixelOffset > bytes.size()) throw ReadError(source, "BMP pixel data offset lies beyond the end of the file");
  return DecodeBmpPixels(bytes.subspan(pixelOffset), layout, std::move(table), source);
}

}  // namespace wdx
