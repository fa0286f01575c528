// Fuzz target for the wave reader of the sound buffers: a ReadError is an acceptable answer,
// anything else (a crash, a sanitizer report, another exception) is a finding. An accepted
// header must describe data that lies inside the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "wdx/common/read_error.h"
#include "wdx/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> stream(data, size);
  try {
    const wdx::WaveHeader header = wdx::ReadWaveHeader(stream, "fuzz");
    const auto samples = wdx::WaveData(stream, header, "fuzz");
    if (samples.data() < data || samples.data() + samples.size() > data + size) std::abort();
  } catch (const wdx::ReadError&) {
  }
  return 0;
}
