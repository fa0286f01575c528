// The SDL audio device that pulls the mixer from SDL's audio thread: 44100 Hz, 16-bit stereo.
#pragma once

#include <cstdint>

#include "platform/audio/mixer.h"

namespace audio {

class SdlOutput {
 public:
  // Opens the default device and starts it; Opened() tells whether that worked.
  explicit SdlOutput(Mixer& mixer);
  ~SdlOutput();
  SdlOutput(const SdlOutput&) = delete;
  SdlOutput& operator=(const SdlOutput&) = delete;
  bool Opened() const { return device_ != 0; }

 private:
  static void Callback(void* self, std::uint8_t* stream, int length);

  Mixer& mixer_;
  std::uint32_t device_ = 0;
  bool subsystemStarted_ = false;
};

}  // namespace audio
