// The one mixer of the process: sums every playing voice (the module, sound buffers) into
// 44100 Hz interleaved stereo, either for the SDL device's callback or for the capture.
// Voices are added and removed under the mixer's lock, so the audio thread never sees a voice
// that is being destroyed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace audio {

inline constexpr int kMixRate = 44100;
// Frames of one 60 Hz video frame in capture mode.
inline constexpr std::size_t kFramesPerVideoFrame = kMixRate / 60;

// Something that sounds: adds its next frames to a 32-bit stereo accumulator.
class Voice {
 public:
  virtual ~Voice() = default;
  virtual void MixInto(std::int32_t* accumulator, std::size_t frames) = 0;
};

class Mixer {
 public:
  // Largest block mixed at once; longer requests are mixed in blocks of this size.
  static constexpr std::size_t kBlockFrames = 1024;

  Mixer();
  // Renders exactly `frames` stereo frames (silence when nothing plays).
  void Render(std::int16_t* out, std::size_t frames);
  // Voices are not owned; a voice stays registered until removed. Adding twice adds once.
  void AddVoice(Voice* voice);
  void RemoveVoice(Voice* voice);
  bool HasVoice(const Voice* voice) const;

 private:
  void RenderBlock(std::int16_t* out, std::size_t frames);

  mutable std::mutex lock_;
  std::vector<Voice*> voices_;
  std::array<std::int32_t, kBlockFrames * 2> accumulator_{};
};

}  // namespace audio
