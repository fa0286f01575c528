// Compresses an X file into its MSZIP form ("tzip"/"bzip"): deflate blocks of at most 32 KB,
// each primed with the 32 KB before it. Used to make compressed files for tests, seeds and tools.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace xfile {

// file: a whole uncompressed X file ("txt " or "bin " header). Throws std::invalid_argument for
// anything else.
std::vector<std::uint8_t> CompressMsZip(std::span<const std::uint8_t> file);

}  // namespace xfile
