// Header checks and MSZIP inflation (deflate blocks, each primed with the previous 32 KB).
#include "platform/xfile/file_header.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/xfile/file_error.h"

namespace xfile {

namespace {

// Checks the fixed header of an X file and unpacks the payload of compressed ones. ParseHeader
// tests the header fields in order and fails with a code for the first that is wrong. InflateMsZip
// walks the chain of blocks and hands each to RawInflater with the latest output, since a block
// may refer back into it. An impossible declared size throws, but a broken block only ends the
// walk and marks the payload as damaged, so the data before it can still be read.
bool IsDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Little-endian: the last byte is taken first and shifted up, so the bytes 10 27 give 0x2710, or
// 10000.
std::uint32_t ReadLe(const std::uint8_t* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Deflate cannot expand input more than about 1032 times.
constexpr std::uint64_t kMaxInflateRatio = 1032;
constexpr std::uint64_t kMaxInflatedSize = 512u * 1024 * 1024;
constexpr std::size_t kWindow = 32 * 1024;

class RawInflater {
 public:
  RawInflater() {
    // Negative window bits select raw deflate without a zlib header; 15 means a 32 KB window.
    if (inflateInit2(&stream_, -15) != Z_OK) Fail(DXFILEERR_BADALLOC, "cannot start the decompressor");
  }
  ~RawInflater() { inflateEnd(&stream_); }
  RawInflater(const RawInflater&) = delete;
  RawInflater& operator=(const RawInflater&) = delete;

  // Inflates one block into out (at most room bytes), primed with the history before it.
  // Returns the bytes produced, or -1 when the block is corrupt.
  long Block(std::span<const std::uint8_t> in, std::span<const std::uint8_t> history, std::uint8_t* out, std::size_t room) {
    // The reset drops the window of the previous block, so the history has to be supplied again as
    // a dictionary.
    inflateReset(&stream_);
    if (!history.empty() &&
        inflateSetDictionary(&stream_, history.data(), static_cast<uInt>(history.size())) != Z_OK)
      return -1;
    stream_.next_in = const_cast<Bytef*>(in.data());
    stream_.avail_in = static_cast<uInt>(in.size());
    stream_.next_out = out;
    stream_.avail_out = static_cast<uInt>(room);
    int rc = inflate(&stream_, Z_FINISH);
    // Z_BUF_ERROR is let through because the output may simply be full; the caller compares the
    // byte count with room to detect a short block.
    if (rc != Z_STREAM_END && rc != Z_OK && rc != Z_BUF_ERROR) return -1;
    return static_cast<long>(room - stream_.avail_out);
  }

 private:
  z_stream stream_{};
};

}  // namespace

FileHeader ParseHeader(std::span<const std::uint8_t> file) {
  if (file.size() < kHeaderSize) Fail(DXFILEERR_BADFILETYPE, "too short for an X file header");
  std::string_view h(reinterpret_cast<const char*>(file.data()), kHeaderSize);
  if (h.substr(0, 4) != "xof ") Fail(DXFILEERR_BADFILETYPE, "not an X file (no 'xof ' signature)");
  if (h.substr(4, 2) != "03" || !IsDigits(h.substr(6, 2))) Fail(DXFILEERR_BADFILEVERSION, "unsupported X file version");
  FileHeader header;
  std::string_view format = h.substr(8, 4);
  if (format == "txt " || format == "tzip") header.text = true;
  else if (format != "bin " && format != "bzip") Fail(DXFILEERR_BADFILECOMPRESSIONTYPE, "unknown X file format");
  header.compressed = format == "tzip" || format == "bzip";
  std::string_view floats = h.substr(12, 4);
  if (floats != "0032" && floats != "0064") Fail(DXFILEERR_BADFILEFLOATSIZE, "float size must be 0032 or 0064");
  header.doubles = floats == "0064";
  return header;
}

Payload InflateMsZip(std::span<const std::uint8_t> in) {
  if (in.size() < 4) Fail(DXFILEERR_BADFILE, "compressed file without its size");
  std::uint64_t declared = ReadLe(in.data(), 4);
  if (declared < kHeaderSize) Fail(DXFILEERR_BADFILE, "compressed file declares an impossible size");
  // The declared size counts the file header, which is not part of the compressed data.
  declared -= kHeaderSize;
  // Bounds the allocation before it is made: a 100-byte payload may declare at most (100 + 64) *
  // 1032 = 169248 bytes.
  if (declared > kMaxInflatedSize || declared > (in.size() + 64) * kMaxInflateRatio)
    Fail(DXFILEERR_BADFILE, "compressed file declares more data than it can hold");
  Payload out;
  out.buffer = std::make_unique_for_overwrite<std::uint8_t[]>(declared);
  std::uint8_t* bytes = out.buffer.get();
  std::size_t produced = 0;
  std::size_t pos = 4;
  RawInflater inflater;
  while (pos + 4 <= in.size() && produced < declared) {
    std::size_t blockSize = ReadLe(in.data() + pos, 2);
    std::size_t packedSize = ReadLe(in.data() + pos + 2, 2);
    pos += 4;
    // packedSize includes the two CK bytes. Both size tests must come first, as they keep the
    // reads of in[pos] and in[pos + 1] within the input.
    if (packedSize < 2 || packedSize > in.size() - pos || in[pos] != 'C' || in[pos + 1] != 'K') break;
    std::size_t room = std::min(blockSize, static_cast<std::size_t>(declared - produced));
    // With 40000 bytes produced, the history starts at 7232 and holds the last 32768.
    std::size_t historyStart = produced > kWindow ? produced - kWindow : 0;
    long got = inflater.Block(in.subspan(pos + 2, packedSize - 2),
                              std::span<const std::uint8_t>(bytes + historyStart, produced - historyStart),
                              bytes + produced, room);
    pos += packedSize;
    if (got < 0) break;
    produced += static_cast<std::size_t>(got);
    // After a short block, later ones would land at the wrong offset and refer to the wrong
    // history.
    if (static_cast<std::size_t>(got) < room) break;
  }
  out.damaged = produced < declared;
  out.size = produced;
  return out;
}

}  // namespace xfile
