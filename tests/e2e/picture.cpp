// Pictures of the demo's window and the measures the end-to-end tests take of them.
#include "picture.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "demo/assets/asset_resources.h"
#include "platform/gdi/png.h"
#include "wdx/common/bmp_reader.h"

namespace e2e {

Picture FromBitmap(const gdi::Bitmap& bitmap) {
  Picture p{bitmap.Width(), bitmap.Height(), {}};
  p.rgb.reserve(static_cast<std::size_t>(p.width) * p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) p.rgb.push_back(bitmap.RgbAt(x, y));
  return p;
}

Picture FromPng(const std::string& path) {
  const gdi::PngImage image = gdi::ReadPng(path);
  const int channels = gdi::ChannelsOf(image.format);
  Picture p{image.width, image.height, {}};
  p.rgb.reserve(static_cast<std::size_t>(p.width) * p.height);
  // Steps one whole pixel at a time and stops before an incomplete one at the end. The first three
  // channels become red, green and blue, so the format needs at least three; a fourth is skipped.
  for (std::size_t i = 0; i + channels <= image.pixels.size(); i += static_cast<std::size_t>(channels))
    p.rgb.push_back(static_cast<std::uint32_t>(image.pixels[i]) << 16 | static_cast<std::uint32_t>(image.pixels[i + 1]) << 8 |
                    image.pixels[i + 2]);
  return p;
}

void WritePng(const Picture& picture, const std::string& path) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(picture.rgb.size() * 3);
  // Bytes go out in the order red, green, blue, matching the three-channel format passed below;
  // the unused top byte is dropped.
  for (std::uint32_t c : picture.rgb) {
    bytes.push_back(static_cast<std::uint8_t>(c >> 16));
    bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    bytes.push_back(static_cast<std::uint8_t>(c));
  }
  gdi::WritePng(path, picture.width, picture.height, gdi::PngFormat::Rgb, bytes, 9);
}

Picture DemoBitmap(std::string_view type, std::string_view name) {
  auto bytes = demo::AssetResources().Find(type, name);
  if (!bytes) throw std::runtime_error("the demo has no resource " + std::string(type) + "/" + std::string(name));
  return FromBitmap(*wdx::ReadBmp(*bytes, name));
}

std::size_t CountColour(const Picture& picture, const Rect& area, std::uint32_t colour) {
  std::size_t count = 0;
  // The area is clipped to the picture because At does no bounds check; an area wholly outside
  // counts 0.
  for (int y = std::max(area.y, 0); y < std::min(area.y + area.height, picture.height); ++y)
    for (int x = std::max(area.x, 0); x < std::min(area.x + area.width, picture.width); ++x)
      count += picture.At(x, y) == colour ? 1 : 0;
  return count;
}

// The row's y is left out of the hash, so a line keeps its entry when it moves vertically inside
// the band, while a sideways shift changes it. Identical rows collapse into one entry.
RowSet TextRows(const Picture& picture, const Rect& band, std::uint32_t colour) {
  RowSet rows;
  std::string pattern;
  for (int y = std::max(band.y, 0); y < std::min(band.y + band.height, picture.height); ++y) {
    pattern.clear();
    int lit = 0;
    for (int x = std::max(band.x, 0); x < std::min(band.x + band.width, picture.width); ++x) {
      const bool on = picture.At(x, y) == colour;
      pattern.push_back(on ? '1' : '0');
      lit += on ? 1 : 0;
    }
    // Blank rows would all share one hash and make unrelated texts appear to overlap, so nearly
    // empty rows are left out.
    if (lit >= 3) rows.insert(std::hash<std::string>{}(pattern));
  }
  return rows;
}

// The result depends on the argument order, since only the later set's size divides: 7 shared rows
// of 10 later ones give 0.7, however many earlier holds. Without later rows the early return
// avoids dividing by zero.
double Overlap(const RowSet& earlier, const RowSet& later) {
  if (later.empty()) return 0.0;
  std::size_t shared = 0;
  for (std::size_t row : later) shared += earlier.count(row);
  return static_cast<double>(shared) / static_cast<double>(later.size());
}

std::vector<int> RowProfile(const Picture& picture, const Rect& band, std::uint32_t colour) {
  std::vector<int> profile;
  // The band is not clipped here, so the profile has one entry per band row and entry i stands for
  // y = band.y + i. Rows outside the picture count 0 through CountColour, which keeps profiles of
  // the same band comparable.
  for (int y = band.y; y < band.y + band.height; ++y)
    profile.push_back(static_cast<int>(CountColour(picture, {band.x, y, band.width, 1}, colour)));
  return profile;
}

}  // namespace e2e
