// RIFF WAVE header reading for the sound buffers.
#include "wdx/wave_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "wdx/common/byte_reader.h"

namespace wdx {
namespace {

// Reduces a wave held in memory to its format, the place and size of its samples and a sample
// count, without copying the samples. ReadWaveHeader checks the outer RIFF header, walks the
// chunks up to "data" and only then judges the format it met on the way. WaveData afterwards cuts
// out the sample bytes, so it needs the same stream the header was read from. Its result is a view
// that lasts only as long as those bytes.
constexpr std::size_t kFormatRecordSize = 18;

std::string FourCC(std::span<const std::uint8_t> code) { return std::string(code.begin(), code.end()); }

// The first min(size, 18) bytes of a "fmt " chunk fill the record; a 16-byte chunk leaves cbSize 0.
dsound::WAVEFORMATEX ReadFormat(ByteReader& reader, std::uint32_t size) {
  std::array<std::uint8_t, kFormatRecordSize> record{};
  std::size_t used = std::min<std::size_t>(size, kFormatRecordSize);
  auto bytes = reader.Take(used, "format chunk");
  std::copy(bytes.begin(), bytes.end(), record.begin());
  // Fields come from the zero-filled copy, so a 16-byte chunk can still be read up to cbSize.
  ByteReader fields(record, reader.Source());
  dsound::WAVEFORMATEX format{};
  format.wFormatTag = fields.U16("format");
  format.nChannels = fields.U16("format");
  format.nSamplesPerSec = fields.U32("format");
  format.nAvgBytesPerSec = fields.U32("format");
  format.nBlockAlign = fields.U16("format");
  format.wBitsPerSample = fields.U16("format");
  format.cbSize = fields.U16("format");
  // Moves past the part of a longer chunk that was not read: of 40 bytes, 18 are used and 22
  // skipped.
  reader.Skip(size - used, "format chunk");
  return format;
}

void CheckRiffHeader(ByteReader& reader, std::size_t streamSize) {
  auto id = reader.Take(4, "RIFF header");
  std::uint32_t riffSize = reader.U32("RIFF header");
  if (FourCC(id) != "RIFF") throw ReadError(reader.Source(), "not a RIFF file");
  // The RIFF size leaves out the id and the size field itself, so a stream of 44 bytes must say
  // 36.
  if (riffSize != streamSize - 8) {
    throw ReadError(reader.Source(), "RIFF size " + std::to_string(riffSize) +
                                         " disagrees with the stream size minus 8 (" +
                                         std::to_string(streamSize - 8) + ")");
  }
  if (FourCC(reader.Take(4, "RIFF header")) != "WAVE") throw ReadError(reader.Source(), "not a WAVE form");
}

// Walks the chunks up to the "data" chunk; a stream that ends first has no data and fails.
void FindChunks(ByteReader& reader, WaveHeader& header) {
  while (true) {
    // A chunk header takes eight bytes, four for the id and four for the size.
    if (reader.Remaining() < 8) throw ReadError(reader.Source(), "no data chunk");
    std::string id = FourCC(reader.Take(4, "chunk header"));
    std::uint32_t size = reader.U32("chunk header");
    // The walk ends here, so a format chunk counts only when it comes before the data.
    if (id == "data") {
      header.DataSize = size;
      // The reader already stands behind the chunk header. The size is taken as stated; WaveData
      // compares it with the stream.
      header.DataOffset = static_cast<std::uint32_t>(reader.Position());
      return;
    }
    // Once a format with a nonzero tag is stored, later "fmt " chunks are skipped like unknown
    // ones.
    if (id == "fmt " && header.Format.wFormatTag == 0) {
      header.Format = ReadFormat(reader, size);
    } else {
      reader.Skip(size, "\"" + id + "\" chunk");
    }
  }
}

}  // namespace

WaveHeader ReadWaveHeader(std::span<const std::uint8_t> stream, std::string_view source) {
  if (stream.empty()) throw ReadError(source, "the stream is empty");
  ByteReader reader(stream, source);
  CheckRiffHeader(reader, stream.size());
  WaveHeader header;
  FindChunks(reader, header);
  const dsound::WAVEFORMATEX& f = header.Format;
  // Tag 0 is the initial value and so doubles as the sign that no format was found.
  if (f.wFormatTag == 0) throw ReadError(source, "no format chunk");
  if (f.wFormatTag != dsound::WAVE_FORMAT_PCM) {
    char text[64];
    std::snprintf(text, sizeof text, "format tag 0x%04X is not PCM", f.wFormatTag);
    throw ReadError(source, text);
  }
  // One sample covers all channels: 176400 bytes per second at 44100 samples give 4 bytes, so 1000
  // data bytes count as 250 samples. A rate of zero is caught before the division, and a zero
  // result before the next one.
  std::uint32_t bytesPerSample = f.nSamplesPerSec == 0 ? 0 : f.nAvgBytesPerSec / f.nSamplesPerSec;
  if (bytesPerSample == 0) throw ReadError(source, "the format gives no bytes per sample");
  header.SampleCount = header.DataSize / bytesPerSample;
  return header;
}

std::span<const std::uint8_t> WaveData(std::span<const std::uint8_t> stream, const WaveHeader& header,
                                       std::string_view source) {
  // The min keeps the subtraction from wrapping when the offset lies past the end. With 100 bytes
  // and offset 44, 56 are present, so a data size of 60 is refused.
  std::size_t present = stream.size() - std::min<std::size_t>(stream.size(), header.DataOffset);
  if (present < header.DataSize) {
    throw ReadError(source, "data chunk of " + std::to_string(header.DataSize) + " bytes holds only " +
                                std::to_string(present));
  }
  return stream.subspan(header.DataOffset, header.DataSize);
}

}  // namespace wdx
