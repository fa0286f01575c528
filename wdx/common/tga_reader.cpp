// TGA true-colour reader. Pixels are stored as (R << 24) | (G << 16) | (B << 8) | A, top row first.
// A run-length packet that reaches past the end of its row continues on the next row, and
// decoding stops at the image end, so no packet can write outside the image. A run-length
// stream that ends early leaves the pixels it did not reach 0; an uncompressed image must be
// wholly present, since its size is fixed by its header.
#include "wdx/common/tga_reader.h"

#include <algorithm>
#include <string>

#include "wdx/common/byte_reader.h"
#include "wdx/common/read_error.h"

namespace wdx {
namespace {

constexpr std::size_t kHeaderSize = 18;
constexpr std::uint8_t kTypeUncompressed = 2;
constexpr std::uint8_t kTypeRunLength = 10;
constexpr std::uint8_t kTopDownBit = 0x20;

struct TargaHeader {
  std::uint8_t idLength = 0;
  std::uint8_t colorMapType = 0;
  std::uint8_t imageType = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint8_t pixelDepth = 0;
  std::uint8_t descriptor = 0;
};

TargaHeader ReadHeader(ByteReader& in) {
  TargaHeader h;
  h.idLength = in.U8("TGA header");
  h.colorMapType = in.U8("TGA header");
  h.imageType = in.U8("TGA header");
  in.Skip(5 + 2 + 2, "TGA header");  // colour map specification, x and y origin: not used
  h.width = in.U16("TGA header");
  h.height = in.U16("TGA header");
  h.pixelDepth = in.U8("TGA header");
  h.descriptor = in.U8("TGA header");
  return h;
}

// Pulls pixels from the stored stream one at a time, across packets and rows.
class PixelSource {
 public:
  PixelSource(ByteReader& in, bool runLength, bool withAlpha)
      : in_(in), runLength_(runLength), pixelBytes_(withAlpha ? 4 : 3) {}

  // False when the data has ended.
  bool Next(std::uint32_t& pixel) {
    if (!runLength_) return ReadPixel(pixel);
    if (left_ == 0 && !StartPacket()) return false;
    --left_;
    if (repeat_) {
      pixel = runValue_;
      return true;
    }
    return ReadPixel(pixel);
  }
  bool HasAlpha() const { return hasAlpha_; }

 private:
  bool StartPacket() {
    std::span<const std::uint8_t> header;
    if (!in_.TryTake(1, header)) return false;
    left_ = (header[0] & 0x7F) + 1;
    repeat_ = (header[0] & 0x80) != 0;
    return !repeat_ || ReadPixel(runValue_);
  }
  bool ReadPixel(std::uint32_t& pixel) {
    std::span<const std::uint8_t> p;
    if (!in_.TryTake(pixelBytes_, p)) return false;
    const std::uint32_t alpha = pixelBytes_ == 4 ? p[3] : 0xFF;
    if (alpha != 0xFF) hasAlpha_ = true;
    pixel = (std::uint32_t{p[2]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[0]} << 8) | alpha;
    return true;
  }

  ByteReader& in_;
  bool runLength_;
  std::size_t pixelBytes_;
  int left_ = 0;
  bool repeat_ = false;
  std::uint32_t runValue_ = 0;
  bool hasAlpha_ = false;
};

// Refuses sizes the data cannot describe before anything is allocated.
void CheckSize(const TargaHeader& h, const ByteReader& in, std::size_t pixelBytes) {
  const std::uint64_t pixels = std::uint64_t{h.width} * h.height;
  if (h.imageType == kTypeUncompressed) {
    if (pixels * pixelBytes > in.Remaining()) {
      throw ReadError(in.Source(), "pixel data truncated: " + std::to_string(h.width) + "x" +
                                       std::to_string(h.height) + " needs " + std::to_string(pixels * pixelBytes) +
                                       " bytes, " + std::to_string(in.Remaining()) + " present");
    }
    return;
  }
  // One packet of 1 + pixelBytes bytes yields at most 128 pixels.
  const std::uint64_t reachable = (in.Remaining() / (1 + pixelBytes) + 1) * 128;
  if (pixels > reachable || pixels > kMaxCompressedPixels) {
    throw ReadError(in.Source(), "image size " + std::to_string(h.width) + "x" + std::to_string(h.height) +
                                     " is more than the run-length data can hold");
  }
}

void DecodePixels(const TargaHeader& h, PixelSource& source, TTargaImage& image) {
  const bool topDown = (h.descriptor & kTopDownBit) != 0;
  for (int y = 0; y < h.height; ++y) {
    const int row = topDown ? y : h.height - 1 - y;
    std::uint32_t* out = image.Pixels.data() + static_cast<std::size_t>(row) * h.width;
    for (int x = 0; x < h.width; ++x) {
      if (!source.Next(out[x])) return;
    }
  }
}

}  // namespace

bool ReadTarga(std::span<const std::uint8_t> bytes, std::string_view source, TTargaImage& image) {
  image.Pixels.clear();
  ByteReader in(bytes, source);
  const TargaHeader h = ReadHeader(in);
  if (h.colorMapType != 0) return false;
  if (h.imageType != kTypeUncompressed && h.imageType != kTypeRunLength) return false;
  // An identification field longer than the file leaves no pixel data behind it.
  in.Seek(std::min<std::size_t>(kHeaderSize + h.idLength, bytes.size()), "TGA identification field");

  image.Width = h.width;
  image.Height = h.height;
  image.Bits = h.pixelDepth;
  image.HasAlpha = false;
  if (h.width == 0 || h.height == 0) return false;
  const bool withAlpha = h.pixelDepth == 32;
  CheckSize(h, in, withAlpha ? 4 : 3);

  image.Pixels.assign(std::size_t{h.width} * h.height, 0);
  PixelSource pixels(in, h.imageType == kTypeRunLength, withAlpha);
  DecodePixels(h, pixels, image);
  image.HasAlpha = pixels.HasAlpha();
  return true;
}

}  // namespace wdx
