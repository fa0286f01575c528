// Tokens of the X-file grammar. The numbers are the binary encoding's token codes; the text lexer
// produces the same kinds, so one parser serves both encodings.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/win/com.h"

namespace xfile {

enum class Tok : std::uint16_t {
  End = 0,
  Name = 1,
  String = 2,
  Integer = 3,
  Guid = 5,
  IntegerList = 6,
  FloatList = 7,
  OBrace = 10,
  CBrace = 11,
  OParen = 12,
  CParen = 13,
  OBracket = 14,
  CBracket = 15,
  OAngle = 16,
  CAngle = 17,
  Dot = 18,
  Comma = 19,
  Semicolon = 20,
  Template = 31,
  Word = 40,
  Dword = 41,
  Float = 42,
  Double = 43,
  Char = 44,
  Uchar = 45,
  Sword = 46,
  Sdword = 47,
  Void = 48,
  Lpstr = 49,
  Unicode = 50,
  Cstring = 51,
  Array = 52,
};

struct Token {
  Tok kind = Tok::End;
  std::string_view text;  // Name and String
  win::GUID guid{};       // Guid
  std::uint32_t integer = 0;  // Integer
};

constexpr bool IsPrimitiveTypeToken(Tok t) { return t >= Tok::Word && t <= Tok::Cstring && t != Tok::Void; }
constexpr bool IsSeparator(Tok t) { return t == Tok::Comma || t == Tok::Semicolon; }

// For messages: "'{'", "name", ...
const char* TokenDescription(Tok t);

}  // namespace xfile
