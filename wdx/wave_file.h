// The RIFF WAVE header reader of the sound buffers: finds the format and the data chunk of a
// wave held in memory (a "WAVE" resource or a file's bytes) and accepts PCM only.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/dsound/dsound.h"

namespace wdx {

struct WaveHeader {
  dsound::WAVEFORMATEX Format{};
  std::uint32_t DataSize = 0;     // byte length of the "data" chunk, as its header says
  std::uint32_t DataOffset = 0;   // stream position of the first data byte
  std::uint32_t SampleCount = 0;  // DataSize div (average bytes per second div samples per second)
};

// Reads the header of a PCM wave; throws ReadError naming the source and the fault for anything
// else (no RIFF/WAVE, a RIFF size that disagrees with the stream, no format, no PCM, no data chunk,
// a chunk that runs past the end).
WaveHeader ReadWaveHeader(std::span<const std::uint8_t> stream, std::string_view source);

// The wave's sample bytes; throws ReadError when the stream ends before the data chunk does.
std::span<const std::uint8_t> WaveData(std::span<const std::uint8_t> stream, const WaveHeader& header,
                                       std::string_view source);

}  // namespace wdx
