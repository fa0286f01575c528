// Lexer of the text encoding.
#include "platform/xfile/text_lexer.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/xfile/file_error.h"

namespace xfile {

namespace {

// Splits X-file text into tokens on demand, with one pointer moving through the caller's buffer.
// Next serves the grammar, where separators are tokens, while the Read functions serve data values
// and skip separators first. Token text is a view into the source, so the buffer must outlive the
// tokens. Malformed input ends in Fail.
bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
// Digits, hyphens and dots may continue a name but not start one, so "Arm-1.x" is one name.
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct Keyword {
  std::string_view text;
  Tok token;
};
// Matching is case-sensitive: "DWORD" is a type, "dword" an ordinary name. Some spellings share a
// token, such as BYTE and UCHAR.
constexpr Keyword kKeywords[] = {
    {"template", Tok::Template}, {"array", Tok::Array},   {"WORD", Tok::Word},       {"DWORD", Tok::Dword},
    {"FLOAT", Tok::Float},       {"DOUBLE", Tok::Double}, {"CHAR", Tok::Char},       {"UCHAR", Tok::Uchar},
    {"BYTE", Tok::Uchar},        {"SWORD", Tok::Sword},   {"SDWORD", Tok::Sdword},   {"STRING", Tok::Lpstr},
    {"LPSTR", Tok::Lpstr},       {"UNICODE", Tok::Unicode}, {"CSTRING", Tok::Cstring}, {"VOID", Tok::Void},
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Fails on the first character that is not a hex digit. There is no overflow check; the longest
// group passed in has 12 digits, or 48 bits.
bool ParseHex(std::string_view text, std::uint64_t& value) {
  value = 0;
  for (char c : text) {
    int h = HexValue(c);
    if (h < 0) return false;
    value = value * 16 + static_cast<std::uint64_t>(h);
  }
  return true;
}

}  // namespace

// Expects the bare 8-4-4-4-12 form of 36 characters, with the angle brackets already removed.
bool ParseGuidText(std::string_view s, win::GUID& guid) {
  if (s.size() != 36 || s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-') return false;
  std::uint64_t a, b, c, d, e;
  if (!ParseHex(s.substr(0, 8), a) || !ParseHex(s.substr(9, 4), b) || !ParseHex(s.substr(14, 4), c) ||
      !ParseHex(s.substr(19, 4), d) || !ParseHex(s.substr(24, 12), e))
    return false;
  guid.Data1 = static_cast<std::uint32_t>(a);
  guid.Data2 = static_cast<std::uint16_t>(b);
  guid.Data3 = static_cast<std::uint16_t>(c);
  // The last two groups fill Data4 in the order they are written: a fourth group of 1234 gives
  // bytes 0x12 and 0x34, whatever the machine's byte order.
  guid.Data4[0] = static_cast<std::uint8_t>(d >> 8);
  guid.Data4[1] = static_cast<std::uint8_t>(d);
  for (int i = 0; i < 6; ++i) guid.Data4[2 + i] = static_cast<std::uint8_t>(e >> (8 * (5 - i)));
  return true;
}

// Zero bytes count as space. Comments start with '#' or "//" and run to the end of the line.
void TextLexer::SkipSpace() {
  while (p_ < end_) {
    char c = *p_;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == '\0') {
      ++p_;
    } else if (c == '#' || (c == '/' && end_ - p_ > 1 && p_[1] == '/')) {
      while (p_ < end_ && *p_ != '\n') ++p_;
    } else {
      return;
    }
  }
}

// Takes a whole run of commas and semicolons with the space between them, so ";;," before a value
// is as good as one separator.
void TextLexer::SkipSpaceAndSeparators() {
  for (SkipSpace(); p_ < end_ && (*p_ == ',' || *p_ == ';'); SkipSpace()) ++p_;
}

Token TextLexer::Next() {
  SkipSpace();
  if (p_ == end_) return Token{};
  char c = *p_;
  if (IsNameStart(c)) return LexName();
  // A leading dot is left out here because the grammar needs it as a token of its own for "[...]".
  // NumberText does accept one.
  if (IsDigit(c) || c == '-' || c == '+') return LexNumber();
  if (c == '"') return LexString();
  if (c == '<') return LexGuid();
  Token t;
  switch (c) {
    case '{': t.kind = Tok::OBrace; break;
    case '}': t.kind = Tok::CBrace; break;
    case '[': t.kind = Tok::OBracket; break;
    case ']': t.kind = Tok::CBracket; break;
    case '(': t.kind = Tok::OParen; break;
    case ')': t.kind = Tok::CParen; break;
    case ',': t.kind = Tok::Comma; break;
    case ';': t.kind = Tok::Semicolon; break;
    case '.': t.kind = Tok::Dot; break;
    default: Fail(DXFILEERR_PARSEERROR, std::string("unexpected character '") + c + "'");
  }
  ++p_;
  return t;
}

// Lexes a full token and steps back, so a malformed token throws here already, and peeking costs
// as much as reading.
Tok TextLexer::Peek() {
  const char* saved = p_;
  Tok kind = Next().kind;
  p_ = saved;
  return kind;
}

Token TextLexer::LexName() {
  const char* start = p_;
  while (p_ < end_ && IsNameChar(*p_)) ++p_;
  Token t;
  t.kind = Tok::Name;
  t.text = std::string_view(start, static_cast<std::size_t>(p_ - start));
  for (const Keyword& k : kKeywords)
    if (k.text == t.text) t.kind = k.token;
  return t;
}

Token TextLexer::LexNumber() {
  Token t;
  t.kind = Tok::Integer;
  // Numbers in the grammar follow the rules for data integers, so an array size written "3.0"
  // reads as 3.
  t.integer = ReadInteger();
  return t;
}

Token TextLexer::LexString() {
  // There are no escape sequences: the text runs to the next quote, across line breaks if need be.
  const char* start = ++p_;
  while (p_ < end_ && *p_ != '"') ++p_;
  if (p_ == end_) Fail(DXFILEERR_PARSEERROR, "string without closing quote");
  Token t;
  t.kind = Tok::String;
  t.text = std::string_view(start, static_cast<std::size_t>(p_ - start));
  ++p_;
  return t;
}

Token TextLexer::LexGuid() {
  // The search for '>' gives up after 64 characters, so a stray '<' does not scan the rest of the
  // file.
  const char* start = ++p_;
  while (p_ < end_ && *p_ != '>' && p_ - start < 64) ++p_;
  if (p_ == end_ || *p_ != '>') Fail(DXFILEERR_PARSEERROR, "GUID without closing '>'");
  std::string_view body(start, static_cast<std::size_t>(p_ - start));
  ++p_;
  while (!body.empty() && (body.front() == ' ' || body.front() == '\t')) body.remove_prefix(1);
  while (!body.empty() && (body.back() == ' ' || body.back() == '\t')) body.remove_suffix(1);
  Token t;
  t.kind = Tok::Guid;
  if (!ParseGuidText(body, t.guid)) Fail(DXFILEERR_PARSEERROR, "malformed GUID <" + std::string(body) + ">");
  return t;
}

// The characters of one number, sign and exponent included; MSVC's "1.#QNAN0" style is taken whole.
std::string_view TextLexer::NumberText() {
  // Separators are skipped in front of a value and not checked after it, so values may be divided
  // by any mix of them.
  SkipSpaceAndSeparators();
  const char* start = p_;
  while (p_ < end_ && (IsDigit(*p_) || *p_ == '-' || *p_ == '+' || *p_ == '.' || *p_ == 'e' || *p_ == 'E')) ++p_;
  // In "1.#INF00" the loop above takes "1.", this step takes "#INF" and the next loop takes "00".
  if (p_ < end_ && *p_ == '#')
    for (++p_; p_ < end_ && IsNameStart(*p_); ++p_) {
    }
  while (p_ < end_ && IsDigit(*p_)) ++p_;
  if (p_ == start) Fail(DXFILEERR_PARSEERROR, p_ == end_ ? "data ends early" : "number expected");
  return std::string_view(start, static_cast<std::size_t>(p_ - start));
}

// Returns the 32 bits that signed and unsigned fields share: -1 comes back as 4294967295. Values
// from -2^31 to 2^32 - 1 are accepted.
std::uint32_t TextLexer::ReadInteger() {
  std::string_view s = NumberText();
  std::int64_t value = 0;
  // from_chars does not accept a leading plus sign, so it is stepped over.
  const char* first = s.data() + (s.front() == '+' ? 1 : 0);
  auto [end, ec] = std::from_chars(first, s.data() + s.size(), value);
  if (ec == std::errc() && end == s.data() + s.size() && value >= -2147483648LL && value <= 4294967295LL)
    return static_cast<std::uint32_t>(value);
  // Second try for integers written as decimals: "3.7" stops the integer parse at the dot, then
  // reads as 3.7 and is cut to 3.
  double d = 0;
  auto [dend, dec] = std::from_chars(first, s.data() + s.size(), d);
  if (dec != std::errc() || dend != s.data() + s.size() || !(d > -2147483649.0 && d < 4294967296.0))
    Fail(DXFILEERR_PARSEERROR, "integer expected, found '" + std::string(s) + "'");
  // Converting a negative double straight to an unsigned type is undefined, so it goes through a
  // signed 64-bit value: -2.5 becomes -2, then 4294967294.
  return d < 0 ? static_cast<std::uint32_t>(static_cast<std::int64_t>(d)) : static_cast<std::uint32_t>(d);
}

double TextLexer::ReadDouble() {
  std::string_view s = NumberText();
  const char* first = s.data() + (s.front() == '+' ? 1 : 0);
  double value = 0;
  auto [end, ec] = std::from_chars(first, s.data() + s.size(), value);
  // A number beyond the range of double is accepted and does not fail the file.
  if (ec == std::errc::result_out_of_range) return value;
  if (ec != std::errc()) Fail(DXFILEERR_PARSEERROR, "number expected, found '" + std::string(s) + "'");
  // For "1.#INF" the parse stops after "1." and leaves "#INF". A leftover without '#', as in
  // "1-2", is an error.
  std::string_view rest(end, static_cast<std::size_t>(s.data() + s.size() - end));
  if (rest.empty()) return value;
  if (rest.find('#') == std::string_view::npos) Fail(DXFILEERR_PARSEERROR, "malformed number '" + std::string(s) + "'");
  // Leftovers with '#' but without "INF" become a quiet NaN. The sign is taken from the front of
  // the text.
  bool infinite = rest.find("INF") != std::string_view::npos;
  double special = infinite ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
  return s.front() == '-' ? -special : special;
}

// The result is a view of the source without the quotes and without a terminating zero, so a
// caller that keeps it must copy it.
std::string_view TextLexer::ReadString() {
  SkipSpaceAndSeparators();
  if (p_ == end_ || *p_ != '"') Fail(DXFILEERR_PARSEERROR, "string expected");
  Token t = LexString();
  return t.text;
}

}  // namespace xfile
