// Binary X-file tokens: NAME 1, STRING 2, INTEGER_LIST 6, FLOAT_LIST 7, OBRACE 10, CBRACE 11,
// SEMICOLON 20. Lists carry a 32-bit count; names and strings a 32-bit length and no terminator.
#include "tools/assetgen/xfile_writer.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace assetgen {
namespace {

// Builds a binary X file in memory as one growing byte buffer. The constructor puts the 16-byte
// header in front, and each later call appends tokens at the end, so the order of calls is the
// order in the file. Begin and End must pair up, because the depth they share decides whether Take
// hands the buffer out.
constexpr std::uint16_t kName = 1, kString = 2, kIntegerList = 6, kFloatList = 7;
constexpr std::uint16_t kOpenBrace = 10, kCloseBrace = 11, kSemicolon = 20;

}  // namespace

XBinaryWriter::XBinaryWriter() {
  constexpr std::string_view kHeader = "xof 0302bin 0032";
  bytes_.assign(kHeader.begin(), kHeader.end());
}

void XBinaryWriter::Token(std::uint16_t code) {
  // The low byte goes first whatever the host's byte order: code 10 becomes 0A 00.
  bytes_.push_back(static_cast<std::uint8_t>(code));
  bytes_.push_back(static_cast<std::uint8_t>(code >> 8));
}

void XBinaryWriter::Dword(std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void XBinaryWriter::Name(std::string_view name) {
  Token(kName);
  Dword(static_cast<std::uint32_t>(name.size()));
  bytes_.insert(bytes_.end(), name.begin(), name.end());
}

void XBinaryWriter::Begin(std::string_view templateName, std::string_view objectName) {
  Name(templateName);
  // An object without a name gets no name token at all, rather than one of length 0.
  if (!objectName.empty()) Name(objectName);
  Token(kOpenBrace);
  ++depth_;
}

void XBinaryWriter::End() {
  if (depth_ == 0) throw std::logic_error("X file writer: End without Begin");
  Token(kCloseBrace);
  --depth_;
}

void XBinaryWriter::Integers(std::span<const std::uint32_t> values) {
  Token(kIntegerList);
  Dword(static_cast<std::uint32_t>(values.size()));
  for (std::uint32_t v : values) Dword(v);
}

void XBinaryWriter::Floats(std::span<const float> values) {
  Token(kFloatList);
  Dword(static_cast<std::uint32_t>(values.size()));
  // The float's bits are written unchanged: 1.0f is 0x3F800000, stored as 00 00 80 3F.
  for (float v : values) Dword(std::bit_cast<std::uint32_t>(v));
}

void XBinaryWriter::String(std::string_view text) {
  Token(kString);
  Dword(static_cast<std::uint32_t>(text.size()));
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  Token(kSemicolon);
}

void XBinaryWriter::Reference(std::string_view name) {
  // These braces close within the call, so depth_ stays as it is.
  Token(kOpenBrace);
  Name(name);
  Token(kCloseBrace);
}

std::vector<std::uint8_t> XBinaryWriter::Take() {
  if (depth_ != 0) throw std::logic_error("X file writer: unbalanced objects");
  // The buffer is moved out with its header, so one writer serves for one file.
  return std::move(bytes_);
}

}  // namespace assetgen
