// The process's audio device: the one mixer and where it plays (the SDL device, or the capture,
// which pulls frames itself). Process-wide because the sound card is.
#pragma once

#include <memory>

#include "platform/audio/mixer.h"
#include "platform/audio/sdl_output.h"

namespace audio {

class Device {
 public:
  Mixer& GetMixer() { return mixer_; }
  // Starts the output once; true when the mix reaches an output (in capture mode: always).
  bool Open();
  void Close();
  bool IsOpen() const { return capture_ || output_ != nullptr; }
  // Switching to capture closes the device, so that only the capture pulls the mixer.
  void SetCaptureMode(bool capture);
  bool CaptureMode() const { return capture_; }

 private:
  Mixer mixer_;
  std::unique_ptr<SdlOutput> output_;
  bool capture_ = false;
};

Device& ProcessDevice();

}  // namespace audio
