// Writes the binary encoding: the header, tokens, value lists, and whole template declarations.
// It makes the standard template block and the binary files of tests, fuzz seeds and benchmarks.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/xfile/template_set.h"
#include "platform/xfile/tokens.h"

namespace xfile {

class BinaryWriter {
 public:
  // format: "bin " or "tzip"/"bzip" headers are written verbatim; doubles selects "0064".
  explicit BinaryWriter(bool doubles = false);

  BinaryWriter& Token(Tok t);
  BinaryWriter& Name(std::string_view name);
  BinaryWriter& String(std::string_view text, Tok terminator = Tok::Semicolon);
  BinaryWriter& Integer(std::uint32_t value);
  BinaryWriter& Guid(const win::GUID& guid);
  BinaryWriter& Integers(std::span<const std::uint32_t> values);
  BinaryWriter& Floats(std::span<const float> values);
  // "Name [objectName] {"; close with Token(Tok::CBrace).
  BinaryWriter& Open(std::string_view templateName, std::string_view objectName = {});
  // "{ name }": a reference to a named data object.
  BinaryWriter& Reference(std::string_view name);
  BinaryWriter& TemplateDeclaration(const Template& t);

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  void Word(std::uint16_t v);
  void Dword(std::uint32_t v);
  void Member(const xfile::Member& m);

  bool doubles_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace xfile
