// The one exception the readers of outside data raise for a source that cannot be read or is
// corrupt: it names the source and the fault, so callers can show it as it is.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace wdx {

class ReadError : public std::runtime_error {
 public:
  ReadError(std::string_view source, std::string_view fault)
      : std::runtime_error(std::string(source) + ": " + std::string(fault)) {}
};

// Upper bound on the pixels of an image whose size the data cannot vouch for (compressed
// streams): 8192 x 8192, far above any texture of the family, far below an exhausted machine.
inline constexpr std::uint64_t kMaxCompressedPixels = std::uint64_t{1} << 26;

}  // namespace wdx
