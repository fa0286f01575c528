// The module player.
#include "platform/audio/mod_player.h"

#include <fstream>
#include <vector>

#include "platform/audio/audio.h"

namespace audio {
namespace {

// Larger files are refused rather than read: no module of the demo comes near it.
constexpr std::uint64_t kMaxModuleBytes = 64ull << 20;

// Opening at the end makes tellg the file size. With 1000 bytes and offset 200, length 0 reads 800
// and length 900 is refused.
bool ReadFilePart(const char* fileName, std::uint32_t offset, std::uint32_t length, std::vector<char>& bytes) {
  std::ifstream file(fileName, std::ios::binary | std::ios::ate);
  if (!file) return false;
  std::uint64_t size = static_cast<std::uint64_t>(file.tellg());
  if (offset > size) return false;
  std::uint64_t wanted = length == 0 ? size - offset : length;
  // The offset check above keeps size - offset from wrapping below zero.
  if (wanted > size - offset || wanted > kMaxModuleBytes) return false;
  bytes.resize(static_cast<std::size_t>(wanted));
  file.seekg(offset);
  return static_cast<bool>(file.read(bytes.data(), static_cast<std::streamsize>(wanted)));
}

}  // namespace

ModPlayer::~ModPlayer() { MusicFree(); }

void ModPlayer::AttachLibrary(std::shared_ptr<const OpenMptLibrary> library) {
  MusicFree();
  library_ = std::move(library);
}

bool ModPlayer::Init(int device, std::uint32_t frequency, std::uint32_t /*flags*/) {
  if (frequency != static_cast<std::uint32_t>(kMixRate) || device < -1) return false;
  // Even without a sound card the player works (silently), so the program runs on.
  initialised_ = true;
  // Device 0 succeeds without opening an output. For the others a false result reports only the
  // missing output: initialised_ is already set, so loading still works.
  return device == 0 || device_.Open();
}

bool ModPlayer::MusicLoadFile(const char* fileName, std::uint32_t offset, std::uint32_t length, std::uint32_t flags) {
  if (!initialised_ || !library_) return false;
  // One music at a time: a load replaces the previous music, also when it fails.
  MusicFree();
  std::vector<char> bytes;
  if (!fileName || !ReadFilePart(fileName, offset, length, bytes)) return false;
  return Adopt(bytes.data(), bytes.size(), flags);
}

bool ModPlayer::MusicLoadMemory(const void* bytes, std::uint32_t length, std::uint32_t flags) {
  if (!initialised_ || !library_) return false;
  MusicFree();
  if (!bytes || length == 0) return false;
  return Adopt(bytes, length, flags);
}

bool ModPlayer::Adopt(const void* bytes, std::size_t size, std::uint32_t flags) {
  OpenMptModule* module = library_->CreateModule(bytes, size);
  if (!module) return false;
  // & binds tighter than ?:, so the flag is tested first; -1 repeats without end, 0 plays once.
  library_->SetRepeatCount(module, flags & kModPlayerLoop ? -1 : 0);
  library_->SetVolumeRamping(module, flags & kModPlayerRamp ? -1 : 0);
  // From here the voice owns the module and destroys it through its own share of the library.
  music_ = std::make_unique<ModuleVoice>(library_, module);
  return true;
}

// Playing twice registers the voice once. The position lives in the module, so playing after
// MusicStop resumes there.
bool ModPlayer::MusicPlay() {
  if (!music_) return false;
  device_.GetMixer().AddVoice(music_.get());
  return true;
}

bool ModPlayer::MusicStop() {
  if (!music_) return false;
  device_.GetMixer().RemoveVoice(music_.get());
  return true;
}

void ModPlayer::MusicFree() {
  if (!music_) return;
  // Must come before the reset: it waits for a running render to finish, and afterwards the mixer
  // no longer holds the pointer.
  device_.GetMixer().RemoveVoice(music_.get());
  music_.reset();
}

ModPlayer& ProcessPlayer() {
  // ProcessDevice() is constructed first and therefore destroyed last, so the player's destructor
  // can still reach the mixer.
  static ModPlayer player(ProcessDevice());
  return player;
}

}  // namespace audio
