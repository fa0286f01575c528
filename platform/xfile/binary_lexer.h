// Lexer of the binary encoding: 16-bit token codes with their payloads, and the values of
// integer and float lists, which the data reader consumes in place without copying the lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "platform/xfile/tokens.h"

namespace xfile {

class BinaryLexer {
 public:
  // doubles: float lists hold 64-bit values ("0064" files).
  BinaryLexer(std::span<const std::uint8_t> bytes, bool doubles)
      : p_(bytes.data()), end_(bytes.data() + bytes.size()), doubles_(doubles) {}

  Token Next();
  Tok Peek();
  std::size_t BytesLeft() const { return static_cast<std::size_t>(end_ - p_) + listLeft_ * 4u; }

  std::uint32_t ReadInteger();
  float ReadFloat() { return static_cast<float>(ReadDouble()); }
  double ReadDouble();
  std::string_view ReadString();
  void ReadFloats(std::uint8_t* out, std::size_t n);
  void ReadIntegers(std::uint8_t* out, std::size_t n);
  // Ends a data block: a list must not hold values beyond the template's members.
  void EndData();

 private:
  std::uint16_t Word();
  std::uint32_t Dword();
  void Need(std::size_t bytes) const;
  void Refill();
  std::size_t ValueSize() const { return listIsFloat_ && doubles_ ? 8 : 4; }
  double TakeValue();

  const std::uint8_t* p_;
  const std::uint8_t* end_;
  bool doubles_;
  // The list being consumed: its next value and how many remain.
  const std::uint8_t* list_ = nullptr;
  std::uint32_t listLeft_ = 0;
  bool listIsFloat_ = false;
};

}  // namespace xfile
