// The 16-byte header of an X file ("xof 0302bin 0032") and the payload behind it, inflated
// when the file is compressed.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace xfile {

struct FileHeader {
  bool text = false;        // "txt " / "tzip"
  bool compressed = false;  // "tzip" / "bzip"
  bool doubles = false;     // "0064"
};

inline constexpr std::size_t kHeaderSize = 16;

// Throws FileError (DXFILEERR_BADFILETYPE, BADFILEVERSION, BADFILECOMPRESSIONTYPE, BADFILEFLOATSIZE).
FileHeader ParseHeader(std::span<const std::uint8_t> file);

// The inflated bytes. The buffer is allocated at the declared size without being cleared, so
// only the pages that inflation really writes are ever touched.
struct Payload {
  std::unique_ptr<std::uint8_t[]> buffer;
  std::size_t size = 0;
  bool damaged = false;  // the compressed data broke off early: what inflated is all there is
  std::span<const std::uint8_t> Bytes() const { return {buffer.get(), size}; }
};

// Inflates the MSZIP blocks that follow the header of a compressed file. The output never
// exceeds the size the file declares, and a declared size beyond what deflate can produce from
// the input is refused. Throws FileError for a size field that is missing or impossible.
Payload InflateMsZip(std::span<const std::uint8_t> afterHeader);

}  // namespace xfile
