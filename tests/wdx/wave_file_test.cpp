// The sound buffers' wave reader: the corpus waves load or fail as their measured facts say,
// and the edge cases of the chunk walk behave as the buffers rely on.
#include "wdx/wave_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "wdx/common/read_error.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty vector and no error, so callers must check for that
// themselves.
Bytes ReadCorpus(const std::string& name) {
  std::ifstream file(std::string(ZZ_TESTDATA) + "/wav/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Shifting the value out byte by byte writes little-endian order, as RIFF requires, whatever the
// byte order of the machine.
void Put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// The size field comes from the body, so broken sizes have to be written by hand. No pad byte
// follows an odd body, which RIFF would need; the bodies used here all have even lengths.
void Chunk(Bytes& b, const char* id, const Bytes& body) {
  b.insert(b.end(), id, id + 4);
  Put32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
}
// The first 16 bytes are consistent with each other: 2 channels of 16 bits at 22050 Hz give 88200
// bytes per second and 4 bytes per sample frame. A larger size only appends filler, and a smaller
// one cuts nothing off.
Bytes Fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, std::size_t size = 16) {
  Bytes f;
  Put16(f, tag);
  Put16(f, channels);
  Put32(f, rate);
  Put32(f, rate * channels * bits / 8);
  Put16(f, static_cast<std::uint16_t>(channels * bits / 8));
  Put16(f, bits);
  while (f.size() < size) f.push_back(f.size() == 16 ? 0x77 : 0x55);  // cbSize 0x5577 when 18+
  return f;
}
// RIFF/WAVE around the given chunks, with a RIFF size that is off by `riffError`.
Bytes Wave(const Bytes& chunks, int riffError = 0) {
  Bytes b{'R', 'I', 'F', 'F'};
  // The RIFF size leaves out its own eight header bytes but includes the four of "WAVE", hence the
  // 4.
  Put32(b, static_cast<std::uint32_t>(chunks.size() + 4 + riffError));
  b.insert(b.end(), {'W', 'A', 'V', 'E'});
  b.insert(b.end(), chunks.begin(), chunks.end());
  return b;
}

TEST(WaveFile, CorpusWavesLoadOrFailAsMeasured) {
  struct Case {
    const char* name;
    bool loads;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0, dataSize = 0, samples = 0;
  };
  // The sample count is the data size divided by the bytes of one frame over all channels: 14876 /
  // 4 = 3719 for the stereo wave and 88200 / 2 = 44100 for the 16-bit mono one.
  const Case cases[] = {
      {"footfall00.wav", true, 2, 44100, 14876, 3719},  // a "fact" chunk before the data
      {"wav_s16.wav", true, 1, 44100, 88200, 44100},
      {"wav_u8.wav", true, 1, 44100, 44100, 44100},
      {"test-44100Hz-2ch-32bit-float-le.wav", false},     // IEEE float
      {"test-48000Hz-2ch-64bit-float-le-wavex.wav", false},  // extensible
      {"wav_ima_adpcm.wav", false},
      {"wav_ms_adpcm.wav", false},
      {"bad_test-44100Hz-le-1ch-4bytes-early-eof.wav", false},
      {"bad_test-44100Hz-le-1ch-4bytes-incomplete-chunk.wav", false},
  };
  for (const Case& c : cases) {
    Bytes bytes = ReadCorpus(c.name);
    // An absent corpus file would read as empty, and empty input also raises ReadError, so without
    // this check the refusal cases would pass with no file at all.
    ASSERT_FALSE(bytes.empty()) << c.name;
    if (!c.loads) {
      EXPECT_THROW(wdx::ReadWaveHeader(bytes, c.name), wdx::ReadError) << c.name;
      continue;
    }
    wdx::WaveHeader h = wdx::ReadWaveHeader(bytes, c.name);
    EXPECT_EQ(h.Format.nChannels, c.channels) << c.name;
    EXPECT_EQ(h.Format.nSamplesPerSec, c.rate) << c.name;
    EXPECT_EQ(h.DataSize, c.dataSize) << c.name;
    EXPECT_EQ(h.SampleCount, c.samples) << c.name;
    // In the corpus waves that load, the data chunk is the last one, so it must end exactly where
    // the file does.
    EXPECT_EQ(h.DataOffset + h.DataSize, bytes.size()) << c.name;
    EXPECT_EQ(wdx::WaveData(bytes, h, c.name).size(), c.dataSize) << c.name;
  }
}

TEST(WaveFile, SixteenBitStereoAt22050Hz) {
  Bytes chunks;
  Chunk(chunks, "fmt ", Fmt(1, 2, 22050, 16));
  Chunk(chunks, "data", Bytes(88200, 0));
  wdx::WaveHeader h = wdx::ReadWaveHeader(Wave(chunks), "t");
  EXPECT_EQ(h.SampleCount, 22050u);
  // The samples start after 12 bytes of RIFF header, 8 + 16 of format chunk and 8 of data chunk
  // header.
  EXPECT_EQ(h.DataOffset, 44u);
}

TEST(WaveFile, RiffSizeMustMatchTheStreamExactly) {
  Bytes chunks;
  Chunk(chunks, "fmt ", Fmt(1, 1, 8000, 8));
  Chunk(chunks, "data", Bytes(10, 0x80));
  EXPECT_NO_THROW(wdx::ReadWaveHeader(Wave(chunks), "t"));
  EXPECT_THROW(wdx::ReadWaveHeader(Wave(chunks, -1), "t"), wdx::ReadError) << "one short";
  EXPECT_THROW(wdx::ReadWaveHeader(Wave(chunks, +1), "t"), wdx::ReadError) << "one long";
}

TEST(WaveFile, OnlyTheFirstFormatChunkCountsAndA16ByteOneLeavesNoExtraSize) {
  Bytes chunks;
  Chunk(chunks, "fmt ", Fmt(1, 1, 11025, 8, 16));
  Chunk(chunks, "fmt ", Fmt(3, 2, 48000, 32, 18));
  Chunk(chunks, "data", Bytes(100, 0x80));
  wdx::WaveHeader h = wdx::ReadWaveHeader(Wave(chunks), "t");
  EXPECT_EQ(h.Format.wFormatTag, 1);
  EXPECT_EQ(h.Format.nSamplesPerSec, 11025u);
  // A 16-byte format chunk ends before this field, so it must read as zero. The second chunk
  // carries 0x5577 there and would show up if it overwrote the first.
  EXPECT_EQ(h.Format.cbSize, 0);
  Bytes longer;
  Chunk(longer, "fmt ", Fmt(1, 1, 11025, 8, 20));
  Chunk(longer, "data", Bytes(100, 0x80));
  EXPECT_EQ(wdx::ReadWaveHeader(Wave(longer), "t").Format.cbSize, 0x5577) << "18 bytes read, the rest skipped";
}

TEST(WaveFile, TheChunkWalkAlwaysEnds) {
  struct Case {
    const char* what;
    Bytes chunks;
  };
  Bytes noData, pastEnd, cutHeader, noFormat, zeroRate, cutFormat;
  Chunk(noData, "fmt ", Fmt(1, 1, 8000, 8));
  Chunk(noData, "LIST", Bytes(3000, 1));
  Chunk(pastEnd, "fmt ", Fmt(1, 1, 8000, 8));
  // The chunk claims 0xFFFFFFFF bytes and holds two. Added to a 32-bit position, that size would
  // step one byte back instead of forward, and a walk that trusted the sum might not end.
  pastEnd.insert(pastEnd.end(), {'j', 'u', 'n', 'k', 0xFF, 0xFF, 0xFF, 0xFF, 1, 2});
  Chunk(cutHeader, "fmt ", Fmt(1, 1, 8000, 8));
  // Only three of the eight bytes of a chunk header are left.
  cutHeader.insert(cutHeader.end(), {'d', 'a', 't'});
  Chunk(noFormat, "data", Bytes(8, 0));
  Chunk(zeroRate, "fmt ", Fmt(1, 1, 0, 8));
  Chunk(zeroRate, "data", Bytes(8, 0));
  // The chunk promises 16 bytes of format and the stream ends after two.
  cutFormat.insert(cutFormat.end(), {'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0});
  for (const Case& c : {Case{"no data chunk", noData}, Case{"a chunk size past the end", pastEnd},
                        Case{"a cut chunk header", cutHeader}, Case{"no format", noFormat},
                        Case{"zero samples per second", zeroRate}, Case{"a cut format chunk", cutFormat},
                        Case{"nothing after WAVE", {}}}) {
    EXPECT_THROW(wdx::ReadWaveHeader(Wave(c.chunks), "t"), wdx::ReadError) << c.what;
  }
  EXPECT_THROW(wdx::ReadWaveHeader(Bytes{}, "t"), wdx::ReadError) << "empty";
  EXPECT_THROW(wdx::ReadWaveHeader(Bytes{'R', 'I', 'F'}, "t"), wdx::ReadError) << "three bytes";
  Bytes notRiff = Wave({});
  notRiff[0] = 'X';
  EXPECT_THROW(wdx::ReadWaveHeader(notRiff, "t"), wdx::ReadError);
  Bytes notWave = Wave({});
  // Index 8 is the first letter of "WAVE", after the four-byte tag and the four-byte size.
  notWave[8] = 'X';
  EXPECT_THROW(wdx::ReadWaveHeader(notWave, "t"), wdx::ReadError);
}

TEST(WaveFile, DataCutShortIsRefusedWhenTheSamplesAreTaken) {
  Bytes chunks;
  Chunk(chunks, "fmt ", Fmt(1, 1, 8000, 16));
  // The chunk claims 100 bytes but 60 follow. Wave computes the RIFF size from the bytes really
  // there, so only the data chunk is inconsistent.
  chunks.insert(chunks.end(), {'d', 'a', 't', 'a', 100, 0, 0, 0});
  chunks.insert(chunks.end(), 60, 0);
  Bytes wave = Wave(chunks);
  wdx::WaveHeader h = wdx::ReadWaveHeader(wave, "t");
  EXPECT_EQ(h.DataSize, 100u);
  // The count comes from the claimed size, 100 / 2 = 50, and not from the 60 bytes present.
  // Reading the header accepts the mismatch, and it surfaces only when WaveData is asked for the
  // samples.
  EXPECT_EQ(h.SampleCount, 50u);
  EXPECT_THROW(wdx::WaveData(wave, h, "t"), wdx::ReadError);
}

}  // namespace
