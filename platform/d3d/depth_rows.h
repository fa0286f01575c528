// Scans of a row of a 16-bit z-buffer.
#pragma once

#include <cstdint>

namespace d3d {

// Whether any of `count` stored depths is at least `least` (1 .. 65535). A row that shows mostly
// says so in its first pixels; only a hidden one is read to its end.
bool AnyDepthAtLeast(const std::uint16_t* depth, int count, int least);

}  // namespace d3d
