// Little- and big-endian appenders for the module writers.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace assetgen::music {

// Builds a byte buffer front to back, splitting wider values into single bytes that keep only
// their low eight bits, so a value out of range wraps without an error. Take moves the buffer out
// and therefore comes last.
class ByteWriter {
 public:
  void U8(int value) { bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF)); }
  void U16Le(int value) {
    U8(value);
    U8(value >> 8);
  }
  void U32Le(std::uint32_t value) {
    U16Le(static_cast<int>(value & 0xFFFF));
    U16Le(static_cast<int>(value >> 16));
  }
  void U16Be(int value) {
    U8(value >> 8);
    U8(value);
  }
  // A fixed-width text field, cut or padded with zeros.
  void Text(std::string_view text, std::size_t width) {
    // Text that fills the width gets no terminating zero.
    for (std::size_t i = 0; i < width; ++i) U8(i < text.size() ? static_cast<unsigned char>(text[i]) : 0);
  }
  void Zeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }
  std::size_t Size() const { return bytes_.size(); }
  // Overwrites two bytes already written; a position past the end throws.
  void PatchU16Le(std::size_t at, int value) {
    bytes_.at(at) = static_cast<std::uint8_t>(value & 0xFF);
    bytes_.at(at + 1) = static_cast<std::uint8_t>((value >> 8) & 0xFF);
  }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace assetgen::music
