// Helpers shared by the image tests: hashing, pixel dumps, tiny file builders, temporary folders
// and the independent reference decoder (ImageMagick's convert, when the machine has it).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "wdx/common/image_sources.h"

namespace wdx::test {

std::string Sha256Hex(std::span<const std::uint8_t> bytes);

std::string Corpus(const std::string& relative);  // a path in the conformance corpus
std::vector<std::uint8_t> FileBytes(const std::string& path);

// Pixels as 8-bit R, G, B (and A) bytes, rows top to bottom: the corpus hashes' layout.
std::vector<std::uint8_t> RgbBytes(const gdi::Bitmap& bitmap);
std::vector<std::uint8_t> RgbBytes(const TTargaImage& image);
std::vector<std::uint8_t> RgbaBytes(const TTargaImage& image);

// ImageMagick's decoding of path as RGB bytes; nothing when convert is not installed.
std::optional<std::vector<std::uint8_t>> ReferenceRgb(const std::string& path);

// A TGA file: 18-byte header, idLength bytes of identification, then payload.
std::vector<std::uint8_t> MakeTga(std::uint8_t type, std::uint16_t width, std::uint16_t height, std::uint8_t bits,
                                  std::uint8_t descriptor, const std::vector<std::uint8_t>& payload,
                                  std::uint8_t idLength = 0, std::uint8_t colorMapType = 0);

// A BMP file with a 40-byte info header (masks follow it for bit fields) and a 4-byte colour table.
struct BmpSpec {
  std::int32_t width = 1;
  std::int32_t height = 1;
  std::uint16_t bits = 24;
  std::uint32_t compression = 0;
  std::uint32_t colorsUsed = 0;
  std::vector<std::uint32_t> masks = {};  // written after the header when not empty
  std::vector<std::uint32_t> colorTable = {};  // 0x00RRGGBB entries
  std::vector<std::uint8_t> pixels = {};
};
std::vector<std::uint8_t> MakeBmp(const BmpSpec& spec);

// A private folder, removed with everything in it when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& Path() const { return path_; }  // ends with '/'
  std::string Write(const std::string& relative, std::span<const std::uint8_t> bytes) const;

 private:
  std::string path_;
};

}  // namespace wdx::test
