// The process's audio device.
#include "platform/audio/device.h"

#include "platform/audio/audio.h"

namespace audio {

bool Device::Open() {
  if (capture_) return true;
  if (output_) return true;
  auto output = std::make_unique<SdlOutput>(mixer_);
  // A failed output is dropped before it is stored, so output_ stays null and a later Open tries
  // again.
  if (!output->Opened()) return false;
  output_ = std::move(output);
  return true;
}

void Device::Close() { output_.reset(); }

void Device::SetCaptureMode(bool capture) {
  capture_ = capture;
  // Leaving capture mode does not reopen the device; that takes another Open.
  if (capture_) Close();
}

Device& ProcessDevice() {
  static Device device;
  return device;
}

void SetCaptureMode(bool capture) { ProcessDevice().SetCaptureMode(capture); }

void RenderCapture(std::int16_t* out, std::size_t frames) { ProcessDevice().GetMixer().Render(out, frames); }

}  // namespace audio
