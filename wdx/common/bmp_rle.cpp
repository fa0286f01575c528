// RLE8 and RLE4 decoding of BMP pixel data. Runs and literal groups that reach past the right
// edge are cut there, and moves (end of line, delta) that leave the image end the decoding,
// so nothing is ever written outside the bitmap. Pixels skipped by a delta keep index 0.
#include <algorithm>

#include "wdx/common/bmp_pixels.h"
#include "wdx/common/byte_reader.h"

namespace wdx {
namespace {

constexpr std::uint8_t kEscape = 0;
constexpr std::uint8_t kEndOfLine = 0;
constexpr std::uint8_t kEndOfBitmap = 1;
constexpr std::uint8_t kDelta = 2;

class RunLengthDecoder {
 public:
  RunLengthDecoder(std::span<const std::uint8_t> data, const BmpLayout& layout, gdi::Bitmap& bitmap)
      : in_(data, "RLE data"), layout_(layout), bitmap_(bitmap), nibbles_(layout.compression == kRle4) {}

  void Run() {
    std::span<const std::uint8_t> code;
    while (row_ < bitmap_.Height() && in_.TryTake(2, code)) {
      if (code[0] != kEscape) {
        Repeat(code[0], code[1]);
      } else if (code[1] == kEndOfLine) {
        x_ = 0;
        ++row_;
      } else if (code[1] == kEndOfBitmap) {
        return;
      } else if (code[1] == kDelta) {
        if (!Delta()) return;
      } else if (!Literal(code[1])) {
        return;
      }
    }
  }

 private:
  // A run of count pixels; in RLE4 the byte's two nibbles alternate, high one first.
  void Repeat(int count, std::uint8_t value) {
    for (int i = 0; i < count; ++i) Put(nibbles_ ? ((i & 1) ? value & 0x0F : value >> 4) : value);
  }

  // count literal pixels, their bytes padded to a 16-bit boundary.
  bool Literal(int count) {
    const std::size_t bytes = nibbles_ ? (count + 1) / 2 : count;
    std::span<const std::uint8_t> values;
    if (!in_.TryTake(bytes, values)) return false;
    for (int i = 0; i < count; ++i) {
      Put(nibbles_ ? ((i & 1) ? values[i / 2] & 0x0F : values[i / 2] >> 4) : values[i]);
    }
    std::span<const std::uint8_t> padding;
    if (bytes % 2 != 0) in_.TryTake(1, padding);
    return true;
  }

  bool Delta() {
    std::span<const std::uint8_t> move;
    if (!in_.TryTake(2, move)) return false;
    x_ = std::min(x_ + move[0], bitmap_.Width());
    row_ = std::min(row_ + move[1], bitmap_.Height());
    return true;
  }

  void Put(int index) {
    if (x_ < bitmap_.Width() && row_ < bitmap_.Height()) {
      const int y = layout_.TopDown() ? row_ : bitmap_.Height() - 1 - row_;
      bitmap_.IndexRow(y)[x_] = static_cast<std::uint8_t>(index);
    }
    x_ = std::min(x_ + 1, bitmap_.Width());
  }

  ByteReader in_;
  const BmpLayout& layout_;
  gdi::Bitmap& bitmap_;
  bool nibbles_;
  int x_ = 0;
  int row_ = 0;  // stored row: counted from the bottom unless the image is top-down
};

}  // namespace

void DecodeBmpRunLength(std::span<const std::uint8_t> data, const BmpLayout& layout, gdi::Bitmap& bitmap) {
  RunLengthDecoder(data, layout, bitmap).Run();
}

}  // namespace wdx
