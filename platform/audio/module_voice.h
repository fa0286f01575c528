// One loaded module as a voice of the mixer: the replayer renders it block by block on the
// audio thread (or the capture's), into a scratch buffer owned here, so mixing never allocates.
#pragma once

#include <array>
#include <memory>

#include "platform/audio/mixer.h"
#include "platform/audio/openmpt_library.h"

namespace audio {

class ModuleVoice : public Voice {
 public:
  // Takes ownership of `module`.
  ModuleVoice(std::shared_ptr<const OpenMptLibrary> library, OpenMptModule* module);
  ~ModuleVoice() override;
  ModuleVoice(const ModuleVoice&) = delete;
  ModuleVoice& operator=(const ModuleVoice&) = delete;

  void MixInto(std::int32_t* accumulator, std::size_t frames) override;

 private:
  std::shared_ptr<const OpenMptLibrary> library_;
  OpenMptModule* module_;
  std::array<std::int16_t, Mixer::kBlockFrames * 2> scratch_{};
};

}  // namespace audio
