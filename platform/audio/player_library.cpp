// The player's entry points and the library object that hands them out by name.
#include <array>
#include <utility>

#include "platform/audio/audio.h"
#include "platform/audio/mod_player.h"

extern "C" {

// Forwards five C-linkage calls to the one player that ProcessPlayer() refers to, and hands out
// their addresses by name through a library object. Load opens the replayer under the stored
// soname and attaches it to that same player, Symbol looks names up in a fixed table, and Unload
// attaches null in its place. The addresses point into this program, so they do not depend on Load
// or Unload.
int ModPlayer_Init(int device, std::uint32_t frequency, std::uint32_t flags) {
  return audio::ProcessPlayer().Init(device, frequency, flags);
}

int ModPlayer_MusicLoad(int memory, const void* file, std::uint32_t offset, std::uint32_t length,
                        std::uint32_t flags) {
  audio::ModPlayer& player = audio::ProcessPlayer();
  // With memory nonzero, file is the data itself and offset is added here; otherwise file is a
  // path and offset is passed on.
  if (memory) return player.MusicLoadMemory(static_cast<const char*>(file) + offset, length, flags);
  return player.MusicLoadFile(static_cast<const char*>(file), offset, length, flags);
}

int ModPlayer_MusicPlay() { return audio::ProcessPlayer().MusicPlay(); }

int ModPlayer_MusicStop() { return audio::ProcessPlayer().MusicStop(); }

void ModPlayer_MusicFree() { audio::ProcessPlayer().MusicFree(); }
}

namespace audio {
namespace {

// The addresses lose their types here, so a caller must cast each one back to the exact signature
// above.
const std::array<std::pair<std::string_view, void*>, 5> kEntryPoints = {{
    {"ModPlayer_Init", reinterpret_cast<void*>(&ModPlayer_Init)},
    {"ModPlayer_MusicLoad", reinterpret_cast<void*>(&ModPlayer_MusicLoad)},
    {"ModPlayer_MusicPlay", reinterpret_cast<void*>(&ModPlayer_MusicPlay)},
    {"ModPlayer_MusicStop", reinterpret_cast<void*>(&ModPlayer_MusicStop)},
    {"ModPlayer_MusicFree", reinterpret_cast<void*>(&ModPlayer_MusicFree)},
}};

class SystemPlayerLibrary : public PlayerLibrary {
 public:
  explicit SystemPlayerLibrary(std::string soname) : soname_(std::move(soname)) {}

  bool Load() override {
    auto replayer = OpenMptLibrary::Open(soname_);
    // A failed open returns before AttachLibrary, leaving the player as it was.
    if (!replayer) return false;
    ProcessPlayer().AttachLibrary(std::move(replayer));
    return true;
  }

  void* Symbol(std::string_view name) override {
    for (const auto& [entryName, address] : kEntryPoints)
      if (entryName == name) return address;
    return nullptr;
  }

  void Unload() override { ProcessPlayer().AttachLibrary(nullptr); }

 private:
  std::string soname_;
};

}  // namespace

std::unique_ptr<PlayerLibrary> MakeSystemPlayerLibrary(std::string soname) {
  return std::make_unique<SystemPlayerLibrary>(std::move(soname));
}

}  // namespace audio
