// The binary encoding's writer.
#include "platform/xfile/binary_writer.h"

#include <cstring>
#include <string>

namespace xfile {

namespace {

// Builds a binary X file in memory by appending to one growing byte buffer. The constructor puts
// the file header there, and later calls add tokens and payloads behind it through Word and Dword,
// which fix the low-byte-first order. Larger pieces such as Open, Reference and
// TemplateDeclaration are composed from the small token calls. The caller makes the calls in file
// order and closes each Open itself.
Tok TokenOf(Primitive p) {
  switch (p) {
    case Primitive::Word: return Tok::Word;
    case Primitive::Dword: return Tok::Dword;
    case Primitive::Float: return Tok::Float;
    case Primitive::Double: return Tok::Double;
    case Primitive::Char: return Tok::Char;
    case Primitive::Uchar: return Tok::Uchar;
    case Primitive::Sword: return Tok::Sword;
    case Primitive::Sdword: return Tok::Sdword;
    // Lpstr names the string type in a declaration; Tok::String instead introduces a string value
    // with its length and text.
    case Primitive::String: return Tok::Lpstr;
    case Primitive::None: break;
  }
  return Tok::Void;
}

}  // namespace

// The float size in the header must match the width that Floats writes, so both follow doubles.
BinaryWriter::BinaryWriter(bool doubles) : doubles_(doubles) {
  std::string_view header = doubles ? "xof 0302bin 0064" : "xof 0302bin 0032";
  bytes_.assign(header.begin(), header.end());
}

// Low byte first: 0x1234 is stored as 34 12.
void BinaryWriter::Word(std::uint16_t v) {
  bytes_.push_back(static_cast<std::uint8_t>(v));
  bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
}

void BinaryWriter::Dword(std::uint32_t v) {
  Word(static_cast<std::uint16_t>(v));
  Word(static_cast<std::uint16_t>(v >> 16));
}

BinaryWriter& BinaryWriter::Token(Tok t) {
  Word(static_cast<std::uint16_t>(t));
  return *this;
}

// The length counts bytes and no terminator follows, so "Cube" takes 2 + 4 + 4 = 10 bytes.
BinaryWriter& BinaryWriter::Name(std::string_view name) {
  Token(Tok::Name);
  Dword(static_cast<std::uint32_t>(name.size()));
  bytes_.insert(bytes_.end(), name.begin(), name.end());
  return *this;
}

BinaryWriter& BinaryWriter::String(std::string_view text, Tok terminator) {
  Token(Tok::String);
  Dword(static_cast<std::uint32_t>(text.size()));
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  return Token(terminator);
}

BinaryWriter& BinaryWriter::Integer(std::uint32_t value) {
  Token(Tok::Integer);
  Dword(value);
  return *this;
}

BinaryWriter& BinaryWriter::Guid(const win::GUID& guid) {
  Token(Tok::Guid);
  Dword(guid.Data1);
  Word(guid.Data2);
  Word(guid.Data3);
  bytes_.insert(bytes_.end(), guid.Data4, guid.Data4 + 8);
  return *this;
}

BinaryWriter& BinaryWriter::Integers(std::span<const std::uint32_t> values) {
  Token(Tok::IntegerList);
  Dword(static_cast<std::uint32_t>(values.size()));
  for (std::uint32_t v : values) Dword(v);
  return *this;
}

BinaryWriter& BinaryWriter::Floats(std::span<const float> values) {
  Token(Tok::FloatList);
  Dword(static_cast<std::uint32_t>(values.size()));
  std::size_t at = bytes_.size();
  // The buffer grows once for the whole list, then values are copied in at a moving offset: three
  // floats add 12 bytes, or 24 as doubles.
  bytes_.resize(at + values.size() * (doubles_ ? 8 : 4));
  for (float v : values) {
    if (doubles_) {
      double d = v;
      std::memcpy(bytes_.data() + at, &d, 8);
      at += 8;
    } else {
      std::memcpy(bytes_.data() + at, &v, 4);
      at += 4;
    }
  }
  return *this;
}

BinaryWriter& BinaryWriter::Open(std::string_view templateName, std::string_view objectName) {
  Name(templateName);
  if (!objectName.empty()) Name(objectName);
  return Token(Tok::OBrace);
}

BinaryWriter& BinaryWriter::Reference(std::string_view name) {
  Token(Tok::OBrace);
  Name(name);
  return Token(Tok::CBrace);
}

// An array of 16 floats named m becomes array, float, name m, [, 16, ], semicolon. A member
// without a primitive must have its type set, since that type's name is written instead.
void BinaryWriter::Member(const xfile::Member& m) {
  if (!m.dimensions.empty()) Token(Tok::Array);
  if (m.primitive != Primitive::None) Token(TokenOf(m.primitive));
  else Name(m.type->name);
  if (!m.name.empty()) Name(m.name);
  for (const Dimension& d : m.dimensions) {
    Token(Tok::OBracket);
    if (d.name.empty()) Integer(d.fixed);
    else Name(d.name);
    Token(Tok::CBracket);
  }
  Token(Tok::Semicolon);
}

BinaryWriter& BinaryWriter::TemplateDeclaration(const Template& t) {
  Token(Tok::Template).Name(t.name).Token(Tok::OBrace).Guid(t.guid);
  for (const xfile::Member& m : t.members) Member(m);
  if (t.openness == Openness::Open) {
    Token(Tok::OBracket).Token(Tok::Dot).Token(Tok::Dot).Token(Tok::Dot).Token(Tok::CBracket);
  } else if (t.openness == Openness::Restricted || t.allowsBinary) {
    // With Mesh and Frame allowed and allowsBinary set, this writes [ Mesh , Frame , Binary ];
    // first keeps commas strictly between entries.
    Token(Tok::OBracket);
    bool first = true;
    for (const Restriction& r : t.allowed) {
      if (!first) Token(Tok::Comma);
      first = false;
      if (!r.name.empty()) Name(r.name);
      if (r.hasGuid) Guid(r.guid);
    }
    if (t.allowsBinary) {
      if (!first) Token(Tok::Comma);
      Name("Binary");
    }
    Token(Tok::CBracket);
  }
  return Token(Tok::CBrace);
}

}  // namespace xfile
