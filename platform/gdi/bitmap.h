// The bitmap of our form framework (what image readers return and device contexts select):
// a width, a height, the bit depth of its source, a colour table for 8 bits and fewer, and the
// pixels. Palettized bitmaps keep one index byte per pixel; all others keep 0x00RRGGBB words.
// Rows are stored top row first.
#pragma once

#include <cstdint>
#include <vector>

namespace gdi {

struct RGBQUAD {
  std::uint8_t rgbBlue = 0;
  std::uint8_t rgbGreen = 0;
  std::uint8_t rgbRed = 0;
  std::uint8_t rgbReserved = 0;
  friend bool operator==(const RGBQUAD&, const RGBQUAD&) = default;
};

class Bitmap {
 public:
  Bitmap() = default;
  // A palettized bitmap (bitCount 1, 4 or 8) or a direct-colour one (16, 24, 32).
  Bitmap(int width, int height, int bitCount);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Bit depth of the source (BMP: as stored; JPEG: the display's depth, 32).
  int BitCount() const { return bitCount_; }
  bool Palettized() const { return bitCount_ <= 8; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  std::vector<RGBQUAD>& ColorTable() { return colorTable_; }
  const std::vector<RGBQUAD>& ColorTable() const { return colorTable_; }

  // Palettized: the index at (x, y). Direct colour: undefined (0).
  std::uint8_t IndexAt(int x, int y) const { return Palettized() ? indices_[Offset(x, y)] : 0; }
  void SetIndex(int x, int y, std::uint8_t index) { indices_[Offset(x, y)] = index; }
  // Colour at (x, y) as 0x00RRGGBB, through the colour table when palettized
  // (an index beyond the table reads as black).
  std::uint32_t RgbAt(int x, int y) const;
  void SetRgb(int x, int y, std::uint32_t rgb) { rgb_[Offset(x, y)] = rgb & 0xFFFFFFu; }

  // Raw rows for fast copies: one byte per pixel when palettized, else one 32-bit word.
  const std::uint8_t* IndexRow(int y) const { return indices_.data() + static_cast<std::size_t>(y) * width_; }
  std::uint8_t* IndexRow(int y) { return indices_.data() + static_cast<std::size_t>(y) * width_; }
  const std::uint32_t* RgbRow(int y) const { return rgb_.data() + static_cast<std::size_t>(y) * width_; }
  std::uint32_t* RgbRow(int y) { return rgb_.data() + static_cast<std::size_t>(y) * width_; }

 private:
  std::size_t Offset(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }

  int width_ = 0;
  int height_ = 0;
  int bitCount_ = 0;
  std::vector<RGBQUAD> colorTable_;
  std::vector<std::uint8_t> indices_;
  std::vector<std::uint32_t> rgb_;
};

}  // namespace gdi
