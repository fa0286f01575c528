// Test helpers for the image readers: a plain SHA-256, pixel dumps, file builders, temp folders.
#include "tests/wdx/common/image_test_support.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace wdx::test {
namespace {

// Hashes bytes with SHA-256, turns decoded pixels into plain byte rows, builds small TGA and BMP
// files in memory, and manages a scratch folder. Sha256Hex pads its input and feeds it block by
// block to Compress, which carries the digest state from one block to the next. The file builders
// write their multi-byte fields little-endian through PutU16 and PutU32, while PutRgb emits red
// first for the pixel dumps. The TGA dumps read each pixel as 0xRRGGBBAA.
constexpr std::array<std::uint32_t, 64> kRound = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must stay within 1 to 31, because a shift by 32 is undefined; the calls here use 2 to 25.
std::uint32_t Rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Reads exactly 64 bytes from block and updates h in place, so blocks must arrive in message
// order.
void Compress(std::array<std::uint32_t, 8>& h, const std::uint8_t* block) {
  std::uint32_t w[64];
  for (int i = 0; i < 16; ++i) {
    // Words are big-endian: 61 62 63 80 becomes 0x61626380. The first byte is widened to unsigned
    // because shifting a promoted int by 24 could reach the sign bit.
    w[i] = (std::uint32_t{block[4 * i]} << 24) | (block[4 * i + 1] << 16) | (block[4 * i + 2] << 8) | block[4 * i + 3];
  }
  // Each new word needs those 2, 7, 15 and 16 places back, so the loop must run upwards. Sums wrap
  // modulo 2^32, as the algorithm requires.
  for (int i = 16; i < 64; ++i) {
    const std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  // The rounds work on a copy because the old h is still needed for the addition at the end.
  std::array<std::uint32_t, 8> v = h;
  for (int i = 0; i < 64; ++i) {
    const std::uint32_t t1 = v[7] + (Rotr(v[4], 6) ^ Rotr(v[4], 11) ^ Rotr(v[4], 25)) + ((v[4] & v[5]) ^ (~v[4] & v[6])) +
                             kRound[i] + w[i];
    const std::uint32_t t2 = (Rotr(v[0], 2) ^ Rotr(v[0], 13) ^ Rotr(v[0], 22)) + ((v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]));
    // The right-hand list is built completely before the assignment, so every element still sees
    // the old values while the words shift down one place.
    v = {t1 + t2, v[0], v[1], v[2], v[3] + t1, v[4], v[5], v[6]};
  }
  for (int i = 0; i < 8; ++i) h[i] += v[i];
}

// Only the low 16 bits are written, low byte first: 0x1234 gives 34 12.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

// Bits 24 to 31 are dropped, so callers holding 0xRRGGBBAA must shift right by 8 first.
void PutRgb(std::vector<std::uint8_t>& out, std::uint32_t rgb) {
  out.push_back(static_cast<std::uint8_t>(rgb >> 16));
  out.push_back(static_cast<std::uint8_t>(rgb >> 8));
  out.push_back(static_cast<std::uint8_t>(rgb));
}

}  // namespace

std::string Sha256Hex(std::span<const std::uint8_t> bytes) {
  std::array<std::uint32_t, 8> h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                    0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
  // Taken before padding, since the trailer records the length of the message alone.
  const std::uint64_t bitLength = std::uint64_t{bytes.size()} * 8;
  // The marker byte and zeros leave 8 bytes of the block for the length. A 3-byte message gets 52
  // zeros and fills one block; a 56-byte one spills into a second.
  data.push_back(0x80);
  while (data.size() % 64 != 56) data.push_back(0);
  for (int i = 7; i >= 0; --i) data.push_back(static_cast<std::uint8_t>(bitLength >> (8 * i)));
  for (std::size_t i = 0; i < data.size(); i += 64) Compress(h, data.data() + i);
  std::string hex;
  // Eight hex digits and the terminating null; %08x keeps leading zeros, so the result is always
  // 64 characters.
  char digits[9];
  for (std::uint32_t word : h) {
    std::snprintf(digits, sizeof digits, "%08x", word);
    hex += digits;
  }
  return hex;
}

std::string Corpus(const std::string& relative) { return std::string(ZZ_TESTDATA) + "/" + relative; }

std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  // Stream-buffer iterators copy raw bytes without skipping whitespace, which formatted extraction
  // would do.
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::uint8_t> RgbBytes(const gdi::Bitmap& bitmap) {
  std::vector<std::uint8_t> out;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) PutRgb(out, bitmap.RgbAt(x, y));
  }
  return out;
}

std::vector<std::uint8_t> RgbBytes(const TTargaImage& image) {
  std::vector<std::uint8_t> out;
  for (std::uint32_t p : image.Pixels) PutRgb(out, p >> 8);
  return out;
}

std::vector<std::uint8_t> RgbaBytes(const TTargaImage& image) {
  std::vector<std::uint8_t> out;
  for (std::uint32_t p : image.Pixels) {
    PutRgb(out, p >> 8);
    out.push_back(static_cast<std::uint8_t>(p));
  }
  return out;
}

// An empty optional means that convert was not found or the pipe could not be opened. The exit
// status of convert is not consulted, so a failed conversion appears as short or empty data.
std::optional<std::vector<std::uint8_t>> ReferenceRgb(const std::string& path) {
  if (std::system("command -v convert >/dev/null 2>&1") != 0) return std::nullopt;
  const std::string command = "convert '" + path + "' -depth 8 rgb:- 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::vector<std::uint8_t> out;
  std::uint8_t buffer[65536];
  // fread may return less than a full buffer, so only the n bytes received are appended.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.insert(out.end(), buffer, buffer + n);
  pclose(pipe);
  return out;
}

std::vector<std::uint8_t> MakeTga(std::uint8_t type, std::uint16_t width, std::uint16_t height, std::uint8_t bits,
                                  std::uint8_t descriptor, const std::vector<std::uint8_t>& payload,
                                  std::uint8_t idLength, std::uint8_t colorMapType) {
  // These 12 bytes plus two sizes, the depth and the descriptor make the 18-byte header. The
  // payload is not checked against the sizes, which lets tests build truncated files.
  std::vector<std::uint8_t> out = {idLength, colorMapType, type, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  PutU16(out, width);
  PutU16(out, height);
  out.push_back(bits);
  out.push_back(descriptor);
  out.insert(out.end(), idLength, 'i');
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

std::vector<std::uint8_t> MakeBmp(const BmpSpec& spec) {
  // Where the pixels start: three masks and no colour table give 54 + 12 = 66.
  const std::uint32_t offset = 14 + 40 + 4 * (spec.masks.size() + spec.colorTable.size());
  std::vector<std::uint8_t> out = {'B', 'M'};
  PutU32(out, offset + spec.pixels.size());
  PutU32(out, 0);
  PutU32(out, offset);
  // A negative height keeps its two's complement bits, so -1 is stored as FF FF FF FF.
  for (std::uint32_t v : {40u, static_cast<std::uint32_t>(spec.width), static_cast<std::uint32_t>(spec.height)}) PutU32(out, v);
  PutU16(out, 1);
  PutU16(out, spec.bits);
  for (std::uint32_t v : {spec.compression, 0u, 0u, 0u, spec.colorsUsed, 0u}) PutU32(out, v);
  for (std::uint32_t m : spec.masks) PutU32(out, m);
  for (std::uint32_t c : spec.colorTable) PutU32(out, c);
  out.insert(out.end(), spec.pixels.begin(), spec.pixels.end());
  return out;
}

TempFolder::TempFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/zz_image_test_XXXXXX";
  // mkdtemp replaces the X characters in place, so it needs the string's writable buffer, and
  // pattern then holds the real name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  path_ = pattern + "/";
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code overload reports a failed removal through its argument instead of throwing out
  // of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Write(const std::string& relative, std::span<const std::uint8_t> bytes) const {
  const std::filesystem::path full = path_ + relative;
  std::filesystem::create_directories(full.parent_path());
  // The temporary stream is flushed and closed at the end of this statement, before the path is
  // returned to a reader.
  std::ofstream(full, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return full.string();
}

}  // namespace wdx::test
