// Helpers of the audio tests: the generated songs on disk and loudness of rendered stereo.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "tools/assetgen/music/songs.h"

namespace audiotest {

// A private folder for this test program's files (tests run in parallel), removed with
// everything in it when the program ends.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = std::string(ZZ_BUILD_DIR) + "/audio-test-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create the audio tests' scratch folder");
    path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

inline const std::string& ScratchFolder() {
  static const ScratchDirectory folder;
  return folder.Path();
}

inline std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::string path = ScratchFolder() + "/" + name;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path;
}

// The three songs written once per test program, as the demo unpacks them.
inline const std::vector<std::string>& SongFiles() {
  static const std::vector<std::string> files = {WriteFile("song1.xm", assetgen::MakeSong1Xm()),
                                                 WriteFile("song2.mod", assetgen::MakeSong2Mod()),
                                                 WriteFile("song3.mod", assetgen::MakeSong3Mod())};
  return files;
}

// Root mean square of interleaved samples [first, first + count), in 16-bit units.
inline double Rms(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t count) {
  double sum = 0;
  for (std::size_t i = first; i < first + count && i < samples.size(); ++i) sum += double(samples[i]) * samples[i];
  return std::sqrt(sum / static_cast<double>(count));
}

// The longest run of frames whose 10 ms windows are all near silence.
inline double LongestSilenceSeconds(const std::vector<std::int16_t>& stereo, int rate) {
  std::size_t window = static_cast<std::size_t>(rate / 100) * 2;
  int run = 0, longest = 0;
  for (std::size_t at = 0; at + window <= stereo.size(); at += window) {
    run = Rms(stereo, at, window) < 30.0 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest / 100.0;
}

}  // namespace audiotest
