// Lexer of the text encoding: structural tokens for the parser and typed values for data blocks.
// Values are separated by ',' and ';' in any mix, as writers of the format are not consistent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/xfile/tokens.h"

namespace xfile {

class TextLexer {
 public:
  explicit TextLexer(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  Token Next();
  Tok Peek();
  std::size_t BytesLeft() const { return static_cast<std::size_t>(end_ - p_); }

  std::uint32_t ReadInteger();
  float ReadFloat() { return static_cast<float>(ReadDouble()); }
  double ReadDouble();
  std::string_view ReadString();
  void ReadFloats(std::uint8_t* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      float v = ReadFloat();
      std::memcpy(out + 4 * i, &v, 4);
    }
  }
  void ReadIntegers(std::uint8_t* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      std::uint32_t v = ReadInteger();
      std::memcpy(out + 4 * i, &v, 4);
    }
  }
  // Ends a data block: trailing separators are skipped.
  void EndData() { SkipSpaceAndSeparators(); }

 private:
  void SkipSpace();
  void SkipSpaceAndSeparators();
  Token LexName();
  Token LexNumber();
  Token LexString();
  Token LexGuid();
  std::string_view NumberText();

  const char* p_;
  const char* end_;
};

// Parses "8-4-4-4-12" hex digits into a GUID; false when the text is not of that form.
bool ParseGuidText(std::string_view text, win::GUID& guid);

}  // namespace xfile
