// A module playing through the mixer.
#include "platform/audio/module_voice.h"

#include <algorithm>

namespace audio {

ModuleVoice::ModuleVoice(std::shared_ptr<const OpenMptLibrary> library, OpenMptModule* module)
    : library_(std::move(library)), module_(module) {}

ModuleVoice::~ModuleVoice() { library_->DestroyModule(module_); }

void ModuleVoice::MixInto(std::int32_t* accumulator, std::size_t frames) {
  while (frames > 0) {
    std::size_t block = std::min(frames, Mixer::kBlockFrames);
    std::size_t produced = library_->ReadStereo(module_, kMixRate, block, scratch_.data());
    // A module that has ended (not looping) simply falls silent.
    if (produced == 0) return;
    for (std::size_t i = 0; i < produced * 2; ++i) accumulator[i] += scratch_[i];
    accumulator += produced * 2;
    frames -= produced;
  }
}

}  // namespace audio
