// Brings a generated module to an exact file size by lengthening its longest looped sample
// (the loop grows by whole periods, so it sounds the same) and nudging a short one by a byte.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "tools/assetgen/music/module.h"
#include "tools/assetgen/music/synth.h"

namespace assetgen::music {

using ModuleWriter = std::function<std::vector<std::uint8_t>(const Song&)>;

// The loop length (in samples) that leaves the pad sample about the room a target size gives,
// measured from a draft written with a small pad.
inline std::size_t PadLoopForSize(std::size_t draftSize, const Sample& draftPad, std::size_t target,
                                  int bytesPerSample) {
  std::size_t padBytes = draftPad.pcm.size() * static_cast<std::size_t>(bytesPerSample);
  std::size_t rest = draftSize - padBytes;
  std::size_t margin = 512;
  if (target < rest + margin * 2 * static_cast<std::size_t>(bytesPerSample) + draftPad.loopStart * 2)
    throw std::invalid_argument("target size too small for the song");
  return (target - rest) / static_cast<std::size_t>(bytesPerSample) - draftPad.loopStart - margin;
}

inline void FitToSize(Song& song, std::size_t pad, std::size_t nudge, std::size_t target, int padBytesPerSample,
                      const ModuleWriter& write) {
  std::size_t size = write(song).size();
  if (size > target) throw std::invalid_argument("song already larger than its target size");
  std::size_t missing = target - size;
  Sample& padSample = song.samples.at(pad);
  ResizeSample(padSample, padSample.pcm.size() + missing / static_cast<std::size_t>(padBytesPerSample));
  missing %= static_cast<std::size_t>(padBytesPerSample);
  Sample& nudgeSample = song.samples.at(nudge);
  nudgeSample.pcm.resize(nudgeSample.pcm.size() + missing, 0);
  if (write(song).size() != target) throw std::logic_error("module size fitting missed its target");
}

}  // namespace assetgen::music
