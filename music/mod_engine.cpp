// The music engine of the demo.
#include "music/mod_engine.h"

#include <stdexcept>

#include "platform/win/message_box.h"

namespace music {
namespace {

constexpr int kDefaultDevice = -1;
constexpr std::uint32_t kFrequency = 44100;
constexpr std::uint32_t kLoadFromFile = 0;
// Loop from the beginning at the end, with normal volume ramping.
constexpr std::uint32_t kLoadFlags = audio::kModPlayerLoop | audio::kModPlayerRamp;

template <class F>
F Resolve(audio::PlayerLibrary& library, const char* name) {
  void* address = library.Symbol(name);
  if (!address) throw std::runtime_error(std::string("TModEngine.Play - entry point not found: ") + name);
  return reinterpret_cast<F>(address);
}

}  // namespace

TModEngine::TModEngine(app::TComponent* owner, std::unique_ptr<audio::PlayerLibrary> library)
    : app::TComponent(owner), library_(std::move(library)) {}

TModEngine::~TModEngine() {
  if (!libLoaded_) return;
  Stop();
  UnloadEngine();
}

bool TModEngine::LoadEngine() {
  if (!library_->Load()) {
    // A later Play tries again.
    win::MessageBox("Cannot Load Module Engine", "Music Engine : Error", win::MB_ICONWARNING | win::MB_OK);
    return false;
  }
  try {
    init_ = Resolve<InitFunction>(*library_, "ModPlayer_Init");
    musicLoad_ = Resolve<LoadFunction>(*library_, "ModPlayer_MusicLoad");
    musicPlay_ = Resolve<ActionFunction>(*library_, "ModPlayer_MusicPlay");
    musicStop_ = Resolve<ActionFunction>(*library_, "ModPlayer_MusicStop");
    musicFree_ = Resolve<FreeFunction>(*library_, "ModPlayer_MusicFree");
  } catch (...) {
    library_->Unload();
    throw;
  }
  libLoaded_ = true;
  return true;
}

bool TModEngine::Play(const std::string& fileName) {
  if (!libLoaded_ && !LoadEngine()) return false;
  // Results of init and load are not checked: a module that cannot be loaded leaves the player
  // with nothing to play, and the play call below answers for it.
  init_(kDefaultDevice, kFrequency, 0);
  musicLoad_(kLoadFromFile, fileName.c_str(), 0, 0, kLoadFlags);
  return musicPlay_() != 0;
}

bool TModEngine::Stop() {
  if (!libLoaded_) return false;
  int stopped = musicStop_();
  if (stopped) musicFree_();
  return stopped != 0;
}

bool TModEngine::Pause() {
  if (!libLoaded_) return false;
  return musicStop_() != 0;
}

void TModEngine::UnloadEngine() {
  musicFree_();
  init_ = nullptr;
  musicLoad_ = nullptr;
  musicPlay_ = nullptr;
  musicStop_ = nullptr;
  musicFree_ = nullptr;
  library_->Unload();
  libLoaded_ = false;
}

}  // namespace music
