// The module player behind the five entry points: one music at a time, loaded from a file or
// memory, played through the process's mixer, looping when asked.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/device.h"
#include "platform/audio/module_voice.h"
#include "platform/audio/openmpt_library.h"

namespace audio {

class ModPlayer {
 public:
  explicit ModPlayer(Device& device) : device_(device) {}
  ~ModPlayer();
  ModPlayer(const ModPlayer&) = delete;
  ModPlayer& operator=(const ModPlayer&) = delete;

  // The replayer the player renders with; replacing it (or passing nullptr) frees the music.
  void AttachLibrary(std::shared_ptr<const OpenMptLibrary> library);
  bool HasLibrary() const { return library_ != nullptr; }

  bool Init(int device, std::uint32_t frequency, std::uint32_t flags);
  bool MusicLoadFile(const char* fileName, std::uint32_t offset, std::uint32_t length, std::uint32_t flags);
  bool MusicLoadMemory(const void* bytes, std::uint32_t length, std::uint32_t flags);
  bool MusicPlay();
  bool MusicStop();
  void MusicFree();

  bool Loaded() const { return music_ != nullptr; }
  bool Playing() const { return music_ && device_.GetMixer().HasVoice(music_.get()); }

 private:
  bool Adopt(const void* bytes, std::size_t size, std::uint32_t flags);

  Device& device_;
  std::shared_ptr<const OpenMptLibrary> library_;
  std::unique_ptr<ModuleVoice> music_;
  bool initialised_ = false;
};

ModPlayer& ProcessPlayer();

}  // namespace audio
