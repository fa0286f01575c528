// TModEngine: plays one tracker module (XM or MOD) at a time through the module player, whose
// library is loaded at the first Play and whose five entry points are then called by name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/app/component.h"
#include "platform/audio/audio.h"

namespace music {

class TModEngine : public app::TComponent {
 public:
  // Nothing is loaded until the first Play. Tests pass a library of their own.
  explicit TModEngine(app::TComponent* owner,
                      std::unique_ptr<audio::PlayerLibrary> library = audio::MakeSystemPlayerLibrary());
  // Stops the music and unloads the library when it was loaded.
  ~TModEngine() override;

  // Loads the library when needed, then initialises the player, loads FileName looping and
  // starts it; returns the play result. A library that cannot be loaded: a warning box and false.
  // Throws when the library lacks an entry point.
  bool Play(const std::string& fileName);
  // Stops and frees the current music; false before any successful load of the library.
  bool Stop();
  // Stops the music but keeps it loaded.
  bool Pause();

  bool LibLoaded() const { return libLoaded_; }

 private:
  bool LoadEngine();
  void UnloadEngine();

  // The player's entry points, resolved by name once the library is loaded.
  using InitFunction = int (*)(int, std::uint32_t, std::uint32_t);
  using LoadFunction = int (*)(int, const void*, std::uint32_t, std::uint32_t, std::uint32_t);
  using ActionFunction = int (*)();
  using FreeFunction = void (*)();
  InitFunction init_ = nullptr;
  LoadFunction musicLoad_ = nullptr;
  ActionFunction musicPlay_ = nullptr;
  ActionFunction musicStop_ = nullptr;
  FreeFunction musicFree_ = nullptr;

  std::unique_ptr<audio::PlayerLibrary> library_;
  bool libLoaded_ = false;
};

}  // namespace music
