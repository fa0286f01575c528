// SDL audio device bound to the mixer.
#include "platform/audio/sdl_output.h"

#include <SDL.h>

namespace audio {

SdlOutput::SdlOutput(Mixer& mixer) : mixer_(mixer) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  subsystemStarted_ = true;
  SDL_AudioSpec wanted{};
  wanted.freq = kMixRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = 1024;
  wanted.callback = &SdlOutput::Callback;
  wanted.userdata = this;
  // No changes allowed: SDL converts for the hardware, the mixer always gives 44100 Hz stereo.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

SdlOutput::~SdlOutput() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlOutput::Callback(void* self, std::uint8_t* stream, int length) {
  auto* output = static_cast<SdlOutput*>(self);
  output->mixer_.Render(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / 4);
}

}  // namespace audio
