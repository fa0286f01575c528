// MSZIP compression with zlib's raw deflate.
#include "platform/xfile/mszip_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace xfile {

namespace {

// Rebuilds an uncompressed X file as a patched 16-byte header, a 4-byte total size and a run of
// framed deflate blocks. CompressMsZip cuts the payload and writes the frames, and DeflateBlock
// packs each piece as a complete stream of its own.
constexpr std::size_t kBlock = 32 * 1024;

void PutLe(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// One block: deflated alone, with the previous block as its dictionary.
std::vector<std::uint8_t> DeflateBlock(std::span<const std::uint8_t> block, std::span<const std::uint8_t> history) {
  z_stream z{};
  // The negative window size selects raw deflate with a 32 KB window and no zlib header or
  // checksum.
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2 failed");
  // The dictionary has to be set before the first deflate call. The first block has none.
  if (!history.empty()) deflateSetDictionary(&z, history.data(), static_cast<uInt>(history.size()));
  std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(block.size())) + 16);
  z.next_in = const_cast<Bytef*>(block.data());
  z.avail_in = static_cast<uInt>(block.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  // The buffer holds the worst case, so one finishing call must reach the end of the stream.
  int rc = deflate(&z, Z_FINISH);
  std::size_t produced = static_cast<std::size_t>(z.total_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END || produced > out.size()) throw std::runtime_error("deflate failed");
  out.erase(out.begin() + static_cast<std::ptrdiff_t>(produced), out.end());
  return out;
}

}  // namespace

std::vector<std::uint8_t> CompressMsZip(std::span<const std::uint8_t> file) {
  if (file.size() < 16) throw std::invalid_argument("not an X file");
  std::string_view format(reinterpret_cast<const char*>(file.data()) + 8, 4);
  if (format != "txt " && format != "bin ") throw std::invalid_argument("not an uncompressed X file");
  std::vector<std::uint8_t> out(file.begin(), file.begin() + 16);
  std::memcpy(out.data() + 8, format == "txt " ? "tzip" : "bzip", 4);
  // The declared size counts the 16 header bytes too.
  PutLe(out, static_cast<std::uint32_t>(file.size()), 4);
  std::span<const std::uint8_t> payload = file.subspan(16);
  for (std::size_t at = 0; at < payload.size(); at += kBlock) {
    std::size_t size = std::min(kBlock, payload.size() - at);
    // At offset 65536 the history is bytes 32768 to 65535; at offset 0 it is empty.
    std::size_t historyStart = at > kBlock ? at - kBlock : 0;
    auto packed = DeflateBlock(payload.subspan(at, size), payload.subspan(historyStart, at - historyStart));
    PutLe(out, static_cast<std::uint32_t>(size), 2);
    // The stored length includes the two signature bytes, hence the + 2.
    PutLe(out, static_cast<std::uint32_t>(packed.size() + 2), 2);
    out.push_back('C');
    out.push_back('K');
    out.insert(out.end(), packed.begin(), packed.end());
  }
  return out;
}

}  // namespace xfile
