// Lexer of the binary encoding. Every length and count is checked against the bytes left.
#include "platform/xfile/binary_lexer.h"

#include <algorithm>
#include <string>

#include "platform/xfile/file_error.h"

namespace xfile {

// Reads the binary encoding with two cursors: p_ walks the tokens, while list_ and listLeft_ walk
// the values of the list opened last. Next and Peek serve the structure; the Read methods serve
// the data and call Refill when the current list is used up. A list may span several fields, so
// structure can be read again only once listLeft_ is 0, which Next and EndData enforce.
void BinaryLexer::Need(std::size_t bytes) const {
  if (static_cast<std::size_t>(end_ - p_) < bytes) Fail(DXFILEERR_PARSEERROR, "binary data ends early");
}

std::uint16_t BinaryLexer::Word() {
  Need(2);
  std::uint16_t v;
  // memcpy because p_ may be unaligned; the bytes are taken in the machine's own order.
  std::memcpy(&v, p_, 2);
  p_ += 2;
  return v;
}

std::uint32_t BinaryLexer::Dword() {
  Need(4);
  std::uint32_t v;
  std::memcpy(&v, p_, 4);
  p_ += 4;
  return v;
}

Token BinaryLexer::Next() {
  if (listLeft_ > 0) Fail(DXFILEERR_PARSEERROR, "more values than the template declares");
  Token t;
  // A clean end is only accepted between tokens and gives the default token; one stray byte makes
  // Word fail.
  if (p_ == end_) return t;
  std::uint16_t code = Word();
  t.kind = static_cast<Tok>(code);
  switch (t.kind) {
    case Tok::Name:
    case Tok::String: {
      std::uint32_t length = Dword();
      Need(length);
      // The text is a view into the input, not a copy, so it is valid only as long as that buffer.
      t.text = std::string_view(reinterpret_cast<const char*>(p_), length);
      p_ += length;
      return t;
    }
    case Tok::Integer:
      t.integer = Dword();
      return t;
    case Tok::Guid:
      Need(16);
      t.guid.Data1 = Dword();
      t.guid.Data2 = Word();
      t.guid.Data3 = Word();
      std::memcpy(t.guid.Data4, p_, 8);
      p_ += 8;
      return t;
    case Tok::IntegerList:
    case Tok::FloatList:
      Fail(DXFILEERR_PARSEERROR, "a value list where a structure token belongs");
    default:
      break;
  }
  // These codes carry no payload, so the token is complete with its kind alone.
  if ((code >= 10 && code <= 20) || code == 31 || (code >= 40 && code <= 52)) return t;
  Fail(DXFILEERR_PARSEERROR, "unknown binary token " + std::to_string(code));
}

Tok BinaryLexer::Peek() {
  // Stands for unread values of either type, even when the open list holds floats.
  if (listLeft_ > 0) return Tok::IntegerList;
  if (end_ - p_ < 2) return Tok::End;
  std::uint16_t code;
  std::memcpy(&code, p_, 2);
  return static_cast<Tok>(code);
}

// Moves to the next list of values, skipping separators; single integers count as a list of one.
void BinaryLexer::Refill() {
  for (;;) {
    if (p_ == end_) Fail(DXFILEERR_PARSEERROR, "data ends early");
    Tok kind = static_cast<Tok>(Word());
    if (IsSeparator(kind)) continue;
    if (kind == Tok::Integer) {
      Need(4);
      // The integer is left in place and read later through list_, like a list with one element;
      // p_ already moves past it.
      list_ = p_;
      listLeft_ = 1;
      listIsFloat_ = false;
      p_ += 4;
      return;
    }
    if (kind != Tok::IntegerList && kind != Tok::FloatList) Fail(DXFILEERR_PARSEERROR, "data value expected");
    std::uint32_t count = Dword();
    listIsFloat_ = kind == Tok::FloatList;
    // Dividing the bytes left, rather than multiplying the count, cannot overflow: with 100 bytes
    // left and 4-byte values, 25 pass and 26 fail.
    if (count > static_cast<std::size_t>(end_ - p_) / ValueSize()) Fail(DXFILEERR_PARSEERROR, "value list longer than the file");
    list_ = p_;
    listLeft_ = count;
    p_ += count * ValueSize();
    // An empty list is legal and skipped; callers rely on at least one value being there on
    // return.
    if (count > 0) return;
  }
}

double BinaryLexer::TakeValue() {
  if (listLeft_ == 0) Refill();
  --listLeft_;
  double value;
  if (!listIsFloat_) {
    std::uint32_t v;
    std::memcpy(&v, list_, 4);
    value = v;
  } else if (doubles_) {
    std::memcpy(&value, list_, 8);
  } else {
    float f;
    std::memcpy(&f, list_, 4);
    value = f;
  }
  list_ += ValueSize();
  return value;
}

std::uint32_t BinaryLexer::ReadInteger() {
  if (listLeft_ == 0) Refill();
  if (!listIsFloat_) {
    std::uint32_t v;
    std::memcpy(&v, list_, 4);
    list_ += 4;
    --listLeft_;
    return v;
  }
  double d = TakeValue();
  // Written as a negated range so that NaN fails too. The limits admit everything that truncates
  // to a signed or unsigned 32-bit value.
  if (!(d > -2147483649.0 && d < 4294967296.0)) Fail(DXFILEERR_PARSEERROR, "float value where an integer belongs");
  // A negative double goes through int64 because converting it straight to unsigned is undefined:
  // -1.5 becomes -1, then 0xFFFFFFFF.
  return d < 0 ? static_cast<std::uint32_t>(static_cast<std::int64_t>(d)) : static_cast<std::uint32_t>(d);
}

double BinaryLexer::ReadDouble() {
  if (listLeft_ == 0) Refill();
  if (!listIsFloat_) {
    std::uint32_t v;
    std::memcpy(&v, list_, 4);
    list_ += 4;
    --listLeft_;
    // Integers count as signed here: 0xFFFFFFFF gives -1, where ReadInteger returns 4294967295.
    return static_cast<double>(static_cast<std::int32_t>(v));
  }
  return TakeValue();
}

// The hot path of large meshes: runs of 32-bit floats are copied straight from the list.
void BinaryLexer::ReadFloats(std::uint8_t* out, std::size_t n) {
  while (n > 0) {
    if (listLeft_ == 0) Refill();
    // A run may cross lists: for n = 10 and lists of 4 and 6 values, the loop copies 4, refills,
    // then copies 6.
    std::size_t take = std::min<std::size_t>(n, listLeft_);
    if (listIsFloat_ && !doubles_) {
      std::memcpy(out, list_, take * 4);
      list_ += take * 4;
      listLeft_ -= static_cast<std::uint32_t>(take);
    } else {
      for (std::size_t i = 0; i < take; ++i) {
        float v = ReadFloat();
        std::memcpy(out + 4 * i, &v, 4);
      }
    }
    out += take * 4;
    n -= take;
  }
}

void BinaryLexer::ReadIntegers(std::uint8_t* out, std::size_t n) {
  while (n > 0) {
    if (listLeft_ == 0) Refill();
    std::size_t take = std::min<std::size_t>(n, listLeft_);
    if (!listIsFloat_) {
      // Integer lists are copied bit for bit; float lists take the slow path for ReadInteger's
      // range check and truncation.
      std::memcpy(out, list_, take * 4);
      list_ += take * 4;
      listLeft_ -= static_cast<std::uint32_t>(take);
    } else {
      for (std::size_t i = 0; i < take; ++i) {
        std::uint32_t v = ReadInteger();
        std::memcpy(out + 4 * i, &v, 4);
      }
    }
    out += take * 4;
    n -= take;
  }
}

std::string_view BinaryLexer::ReadString() {
  if (listLeft_ > 0) Fail(DXFILEERR_PARSEERROR, "a number where a string belongs");
  Tok kind;
  // This ends even on data of nothing but separators, since Word fails at the end of the input.
  while (IsSeparator(kind = static_cast<Tok>(Word()))) {
  }
  if (kind != Tok::String) Fail(DXFILEERR_PARSEERROR, "string expected");
  std::uint32_t length = Dword();
  Need(length);
  std::string_view text(reinterpret_cast<const char*>(p_), length);
  p_ += length;
  return text;
}

void BinaryLexer::EndData() {
  // Checked before the separators are skipped, because Peek reports the open list instead of the
  // next token while values remain.
  if (listLeft_ > 0) Fail(DXFILEERR_PARSEERROR, "more values than the template declares");
  while (IsSeparator(Peek())) p_ += 2;
}

}  // namespace xfile
