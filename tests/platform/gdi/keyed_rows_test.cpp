// The vector keyed row kernels of every instruction set against the per-pixel loop: every copy of
// the table runs each way on the same pixels, and the targets must agree byte for byte, row
// padding included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/blit.h"
#include "platform/gdi/keyed_rows.h"

namespace gdi {
namespace {

struct NamedFormat {
  const char* name;
  PixelFormat format;
};

const NamedFormat kFormats[] = {
    {"x8r8g8b8", {32, false, 0xFF0000, 0x00FF00, 0x0000FF, 0}},
    {"a8r8g8b8", {32, false, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000}},
    {"r5g6b5", {16, false, 0xF800, 0x07E0, 0x001F, 0}},
    {"a1r5g5b5", {16, false, 0x7C00, 0x03E0, 0x001F, 0x8000}},
    {"a4r4g4b4", {16, false, 0x0F00, 0x00F0, 0x000F, 0xF000}},
    {"r3g3b2", {8, false, 0xE0, 0x1C, 0x03, 0}},
    {"palettized", {8, true, 0, 0, 0, 0}},
    {"r8g8b8 (no vector kernel)", {24, false, 0xFF0000, 0x00FF00, 0x0000FF, 0}},
};

// Pixels with a pitch that is neither a multiple of the pixel nor of a vector, so loads and stores
// are unaligned and a write past a row's end lands in padding that is compared too.
struct Image {
  Image(const PixelFormat& format, int width, int height) {
    const int bytes = (format.bitCount + 7) / 8;
    buffer.pitch = width * bytes + 5;
    buffer.width = width;
    buffer.height = height;
    buffer.format = format;
    storage.resize(static_cast<std::size_t>(buffer.pitch) * height);
    buffer.bits = storage.data();
  }
  Image(const Image& other) : storage(other.storage), buffer(other.buffer) { buffer.bits = storage.data(); }
  Image& operator=(const Image&) = delete;
  std::vector<std::uint8_t> storage;
  PixelBuffer buffer;
};

// Runs of one to nine pixels, each run either the key's colour (with any bits outside the colour
// bits, which the key must ignore) or other values, so that blocks wholly keyed, wholly opaque and
// mixed all occur at every offset.
void FillRuns(Image& image, const PixelCodec& codec, std::uint32_t key, std::mt19937& random) {
  const int bytes = codec.BytesPerPixel();
  const std::uint32_t pixelBits = bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1;
  const std::uint32_t otherBits = pixelBits & ~codec.ColorBits();
  std::uint8_t* at = image.storage.data();
  std::uint8_t* end = at + image.storage.size();
  while (at < end) {
    const bool keyRun = random() % 2 == 0;
    for (int run = 1 + static_cast<int>(random() % 9); run > 0 && at < end; --run, at += bytes) {
      const std::uint32_t value = keyRun ? (key & codec.ColorBits()) | (random() & otherBits) : random() & pixelBits;
      std::memcpy(at, &value, static_cast<std::size_t>(std::min<std::ptrdiff_t>(bytes, end - at)));
    }
  }
}

struct CopyCase {
  std::string name;
  int width, height;  // of source and target alike
  win::RECT to, clip, from;
  bool oneBuffer;  // the source is the target
};

std::vector<CopyCase> CopyCases() {
  std::vector<CopyCase> cases;
  // Widths around a vector's pixels and a step's (a step is two vectors of 16 or 32 bytes: 8 to 64
  // pixels), copied at an odd column.
  for (int width : {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 24, 31, 32, 33, 47, 63, 64, 65, 97}) {
    const win::RECT rows{1, 0, 1 + width, 3};
    cases.push_back({"width " + std::to_string(width), width + 3, 3, rows, {0, 0, width + 3, 3}, rows, false});
  }
  const win::RECT whole{0, 0, 40, 12}, part{0, 0, 37, 11};
  const auto at = [&](int x, int y) { return win::RECT{x, y, x + part.right, y + part.bottom}; };
  cases.push_back({"over the left edge", 40, 12, at(-5, 0), whole, part, false});
  cases.push_back({"over the right edge", 40, 12, at(9, 1), whole, part, false});
  cases.push_back({"over the top edge", 40, 12, at(2, -4), whole, part, false});
  cases.push_back({"over the bottom edge", 40, 12, at(1, 6), whole, part, false});
  cases.push_back({"clip inside the copy on every side", 40, 12, at(0, 0), {3, 2, 30, 9}, part, false});
  // Within one buffer in every direction, by less and more than a vector's width.
  const win::RECT inner{6, 2, 33, 9};
  for (int dy : {-2, 0, 1}) {
    for (int dx : {-6, -1, 0, 1, 3, 5}) {
      if (dx == 0 && dy == 0) continue;  // onto itself: nothing to compare
      const win::RECT moved{inner.left + dx, inner.top + dy, inner.right + dx, inner.bottom + dy};
      cases.push_back({"within one buffer by " + std::to_string(dx) + "," + std::to_string(dy), 40, 12, moved, whole,
                       inner, true});
    }
  }
  cases.push_back({"rows stretched", 40, 12, {2, 0, 33, 12}, whole, {2, 1, 33, 6}, false});
  cases.push_back({"columns stretched", 40, 12, {0, 0, 40, 5}, whole, {3, 0, 20, 5}, false});
  return cases;
}

struct Outcome {
  Image target;
  win::RECT written;
};

Outcome CopyWith(RowKernels kernels, const CopyCase& c, const PixelCodec& codec, const Image& source,
                 const Image& target, CopyOptions options) {
  options.kernels = kernels;
  Outcome outcome{c.oneBuffer ? source : target, {}};
  const PixelBuffer& from = c.oneBuffer ? outcome.target.buffer : source.buffer;
  outcome.written = CopyPixels(outcome.target.buffer, codec, c.to, c.clip, PixelSource{from, codec}, c.from, options);
  return outcome;
}

// Where two images first differ, as "row r byte b", or empty when they agree.
std::string FirstDifference(const Image& a, const Image& b) {
  for (std::size_t i = 0; i < a.storage.size(); ++i) {
    if (a.storage[i] == b.storage[i]) continue;
    const std::size_t pitch = static_cast<std::size_t>(a.buffer.pitch);
    return "row " + std::to_string(i / pitch) + " byte " + std::to_string(i % pitch);
  }
  return {};
}

// kAvx2 gives the SSE2 kernels where the processor lacks AVX2, so the table still runs there.
const RowKernels kVectorKernels[] = {RowKernels::kSse2, RowKernels::kAvx2};

TEST(KeyedRows, VectorKernelsCopyWhatThePerPixelLoopCopies) {
  std::mt19937 random(20240611);
  const std::vector<CopyCase> cases = CopyCases();
  for (const NamedFormat& f : kFormats) {
    const PixelCodec codec(f.format);
    // Otherwise every run would take the per-pixel loop and agree trivially.
    for (RowKernels kernels : kVectorKernels) {
      EXPECT_EQ(FindKeyedRowKernel(kernels, codec.BytesPerPixel(), codec.ColorBits()) != nullptr,
                codec.BytesPerPixel() != 3)
          << f.name;
    }
    const std::uint32_t key = random() & codec.ColorBits();
    bool changedPixels = false;  // a copy that drew nothing either way would agree too
    for (const CopyCase& c : cases) {
      for (bool keyed : {true, false}) {
        Image source(f.format, c.width, c.height), target(f.format, c.width, c.height);
        FillRuns(source, codec, key, random);
        FillRuns(target, codec, key, random);
        CopyOptions options;
        options.sourceKey = keyed;
        options.keyValue = key | ~codec.ColorBits();  // bits outside the colour bits never count
        const Outcome perPixel = CopyWith(RowKernels::kPerPixel, c, codec, source, target, options);
        changedPixels = changedPixels || !FirstDifference(perPixel.target, c.oneBuffer ? source : target).empty();
        for (RowKernels kernels : kVectorKernels) {
          SCOPED_TRACE(std::string(f.name) + ", " + c.name + (keyed ? ", keyed" : ", not keyed") +
                       (kernels == RowKernels::kAvx2 ? ", AVX2" : ", SSE2"));
          const Outcome vector = CopyWith(kernels, c, codec, source, target, options);
          EXPECT_EQ(FirstDifference(vector.target, perPixel.target), "");
          EXPECT_EQ(vector.written, perPixel.written);
        }
      }
    }
    EXPECT_TRUE(changedPixels) << f.name;
  }
}

}  // namespace
}  // namespace gdi
