// A writer of binary X files ("xof 0302bin 0032"): data objects made of name, list, string and
// brace tokens, each token a 16-bit code in little-endian order followed by its payload.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace assetgen {

class XBinaryWriter {
 public:
  XBinaryWriter();
  // "TemplateName [objectName] {"; the object ends with End().
  void Begin(std::string_view templateName, std::string_view objectName = {});
  void End();
  void Integers(std::span<const std::uint32_t> values);
  void Floats(std::span<const float> values);
  // A string member followed by its ";" terminator.
  void String(std::string_view text);
  // A reference to a named object: "{ name }".
  void Reference(std::string_view name);
  std::vector<std::uint8_t> Take();

 private:
  void Token(std::uint16_t code);
  void Dword(std::uint32_t value);
  void Name(std::string_view name);

  std::vector<std::uint8_t> bytes_;
  int depth_ = 0;
};

}  // namespace assetgen
