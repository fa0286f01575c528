// wdx-probe wave: the format and size of a wave as the sound buffers read it, or why they refuse it.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/wdx-probe/probe.h"
#include "wdx/common/read_error.h"
#include "wdx/wave_file.h"

// The tool links only the common library of the family, not the components; the wave reader
// is a single unit without further dependencies, so its source is compiled in here.
#include "wdx/wave_file.cpp"

namespace wdx::probe {

int ProbeWave(Args args) {
  if (args.size() != 1) throw UsageError{};
  const std::string& file = args[0];
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ReadError(file, "cannot be opened");
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const WaveHeader header = ReadWaveHeader(bytes, file);
  WaveData(bytes, header, file);  // a wave whose data is cut short is refused like the buffers refuse it
  const dsound::WAVEFORMATEX& f = header.Format;
  std::printf("format %u channels %u rate %u bits %u data %u samples %u\n", unsigned(f.wFormatTag),
              unsigned(f.nChannels), unsigned(f.nSamplesPerSec), unsigned(f.wBitsPerSample), unsigned(header.DataSize),
              unsigned(header.SampleCount));
  return 0;
}

}  // namespace wdx::probe
