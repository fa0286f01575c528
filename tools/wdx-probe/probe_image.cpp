// wdx-probe image: what LoadImage reads from an image file, optionally written out as PNG.
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/gdi/png.h"
#include "tools/wdx-probe/probe.h"
#include "wdx/common/image_sources.h"

namespace wdx::probe {
namespace {

// Loads one image, prints its size and bit depth, and on request writes its pixels to a PNG.
// Loading yields either a bitmap or a Targa image, and that decides the path: bitmaps go out as
// three bytes per pixel, Targa images as four with alpha. Both helpers flatten the pixels row by
// row into the byte order the PNG writer is given.
std::vector<std::uint8_t> BitmapRgb(const gdi::Bitmap& bitmap) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(std::size_t(bitmap.Width()) * bitmap.Height() * 3);
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      const std::uint32_t p = bitmap.RgbAt(x, y);
      rgb.insert(rgb.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
    }
  }
  return rgb;
}

std::vector<std::uint8_t> TargaRgba(const TTargaImage& image) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(image.Pixels.size() * 4);
  for (std::uint32_t p : image.Pixels) {
    // Red sits in the top byte and alpha in the lowest, so 0x11223344 becomes 11 22 33 44.
    rgba.insert(rgba.end(), {std::uint8_t(p >> 24), std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
  }
  return rgba;
}

}  // namespace

int ProbeImage(Args args) {
  const bool toPng = args.size() == 3 && args[1] == "--png";
  // Two arguments are refused as well, since --png needs an output name after it.
  if (args.size() != 1 && !toPng) throw UsageError{};
  const std::string& file = args[0];
  std::unique_ptr<gdi::Bitmap> bitmap;
  TTargaImage tga;
  if (!LoadImage(file, false, bitmap, tga)) {
    throw std::runtime_error(file + ": not an image LoadImage reads (BMP, JPEG, or TGA of type 2 or 10 with pixels)");
  }
  // A null bitmap after a successful load means that the pixels are in tga.
  if (bitmap) {
    std::printf("width %d height %d bits %d\n", bitmap->Width(), bitmap->Height(), bitmap->BitCount());
    if (toPng) gdi::WritePng(args[2], bitmap->Width(), bitmap->Height(), gdi::PngFormat::Rgb, BitmapRgb(*bitmap));
  } else {
    std::printf("width %d height %d bits %d\n", tga.Width, tga.Height, tga.Bits);
    if (toPng) gdi::WritePng(args[2], tga.Width, tga.Height, gdi::PngFormat::Rgba, TargaRgba(tga));
  }
  return 0;
}

}  // namespace wdx::probe
