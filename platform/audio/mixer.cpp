// The process's mixer.
#include "platform/audio/mixer.h"

#include <algorithm>

namespace audio {

Mixer::Mixer() { voices_.reserve(16); }

void Mixer::Render(std::int16_t* out, std::size_t frames) {
  // Held for the whole request, so RemoveVoice returns only once no render is using the voice.
  // MixInto runs under it too: a voice that called AddVoice or RemoveVoice from there would
  // deadlock.
  std::lock_guard guard(lock_);
  while (frames > 0) {
    std::size_t block = std::min(frames, kBlockFrames);
    RenderBlock(out, block);
    out += block * 2;
    frames -= block;
  }
}

void Mixer::RenderBlock(std::int16_t* out, std::size_t frames) {
  std::fill_n(accumulator_.begin(), frames * 2, 0);
  for (Voice* voice : voices_) voice->MixInto(accumulator_.data(), frames);
  // Voices are summed in 32 bits and clipped only here: two samples of 30000 make 60000, which
  // becomes 32767 instead of wrapping to a negative value.
  for (std::size_t i = 0; i < frames * 2; ++i)
    out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(accumulator_[i], -32768, 32767));
}

void Mixer::AddVoice(Voice* voice) {
  std::lock_guard guard(lock_);
  if (std::find(voices_.begin(), voices_.end(), voice) == voices_.end()) voices_.push_back(voice);
}

void Mixer::RemoveVoice(Voice* voice) {
  std::lock_guard guard(lock_);
  voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
}

bool Mixer::HasVoice(const Voice* voice) const {
  std::lock_guard guard(lock_);
  return std::find(voices_.begin(), voices_.end(), voice) != voices_.end();
}

}  // namespace audio
