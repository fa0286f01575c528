// PNG files for screenshots, captured frames and golden images: 8-bit RGB or RGBA rows, top
// row first, tightly packed. Errors are std::runtime_error naming the file and the fault.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace gdi {

enum class PngFormat { Rgb, Rgba };

inline constexpr int ChannelsOf(PngFormat format) { return format == PngFormat::Rgb ? 3 : 4; }

struct PngImage {
  int width = 0;
  int height = 0;
  PngFormat format = PngFormat::Rgb;
  std::vector<std::uint8_t> pixels;  // width * height * ChannelsOf(format) bytes
};

// Writes pixels (width * height * channels bytes) to path, replacing an existing file.
// compressionLevel is zlib's: 0 (none) to 9 (smallest); 1 suits per-frame capture.
void WritePng(const std::string& path, int width, int height, PngFormat format,
              std::span<const std::uint8_t> pixels, int compressionLevel = 6);

// Reads any PNG as 8-bit RGB, or RGBA when it has transparency (palettes, greyscale and
// 16-bit channels are converted).
PngImage ReadPng(const std::string& path);

}  // namespace gdi
