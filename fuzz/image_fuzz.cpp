// Fuzz target for the three image readers (BMP, JPEG, TGA): every input goes through each of
// them; a ReadError is an acceptable answer, anything else (a crash, a sanitizer report, a
// huge allocation, another exception) is a finding.
#include <cstddef>
#include <cstdint>
#include <span>

#include "wdx/common/bmp_reader.h"
#include "wdx/common/jpeg_reader.h"
#include "wdx/common/read_error.h"
#include "wdx/common/tga_reader.h"

namespace {

// Reads every pixel so that a value never written shows up under MemorySanitizer as well.
std::uint32_t Touch(const gdi::Bitmap& bitmap) {
  std::uint32_t sum = 0;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) sum += bitmap.RgbAt(x, y);
  }
  return sum;
}

template <typename Read>
void Try(Read read) {
  try {
    read();
  } catch (const wdx::ReadError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  volatile std::uint32_t sink = 0;
  Try([&] { sink = sink + Touch(*wdx::ReadBmp(bytes, "fuzz.bmp")); });
  Try([&] { sink = sink + Touch(*wdx::ReadJpeg(bytes, "fuzz.jpg")); });
  Try([&] {
    wdx::TTargaImage image;
    if (wdx::ReadTarga(bytes, "fuzz.tga", image)) sink = sink + image.Pixels.back();
  });
  return 0;
}
