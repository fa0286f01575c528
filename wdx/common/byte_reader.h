// A cursor over bytes read from outside (files, resources): every read is checked against the
// bytes left, so a reader can never run past the end of its data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "wdx/common/read_error.h"

namespace wdx {

class ByteReader {
 public:
  ByteReader(std::span<const std::uint8_t> bytes, std::string_view source) : bytes_(bytes), source_(source) {}

  std::size_t Remaining() const { return bytes_.size() - position_; }
  std::size_t Position() const { return position_; }
  std::string_view Source() const { return source_; }

  // Checked reads: throw ReadError naming `what` when the data ends first.
  std::uint8_t U8(std::string_view what) { return Take(1, what)[0]; }
  std::uint16_t U16(std::string_view what) {
    const auto b = Take(2, what);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
  }
  std::uint32_t U32(std::string_view what) {
    const auto b = Take(4, what);
    return std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[3]} << 24);
  }
  std::int32_t I32(std::string_view what) { return static_cast<std::int32_t>(U32(what)); }
  std::span<const std::uint8_t> Take(std::size_t count, std::string_view what) {
    if (count > Remaining()) Fail(what);
    const auto part = bytes_.subspan(position_, count);
    position_ += count;
    return part;
  }
  void Skip(std::size_t count, std::string_view what) { Take(count, what); }
  void Seek(std::size_t offset, std::string_view what) {
    if (offset > bytes_.size()) Fail(what);
    position_ = offset;
  }

  // Unchecked-by-exception read for streams where running out is allowed (a truncated
  // run-length stream): false when fewer than `count` bytes are left; nothing is consumed then.
  bool TryTake(std::size_t count, std::span<const std::uint8_t>& part) {
    if (count > Remaining()) return false;
    part = bytes_.subspan(position_, count);
    position_ += count;
    return true;
  }

  [[noreturn]] void Fail(std::string_view what) const {
    throw ReadError(source_, "file ends inside the " + std::string(what));
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::string source_;
  std::size_t position_ = 0;
};

}  // namespace wdx
