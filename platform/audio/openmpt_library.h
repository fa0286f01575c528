// The system's module replayer, opened at run time (dlopen) so that the program links and runs
// on a machine without it; only the few entry points the player needs are resolved, by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace audio {

struct OpenMptModule;  // the replayer's opaque module

class OpenMptLibrary {
 public:
  // Opens the shared library and resolves every entry point; nullptr when either fails.
  static std::shared_ptr<OpenMptLibrary> Open(const std::string& soname);
  ~OpenMptLibrary();
  OpenMptLibrary(const OpenMptLibrary&) = delete;
  OpenMptLibrary& operator=(const OpenMptLibrary&) = delete;

  // nullptr when the bytes are no module the replayer accepts.
  OpenMptModule* CreateModule(const void* bytes, std::size_t size) const;
  void DestroyModule(OpenMptModule* module) const;
  void SetRepeatCount(OpenMptModule* module, int count) const;
  void SetVolumeRamping(OpenMptModule* module, int strength) const;
  // Renders interleaved stereo; returns the frames produced (fewer at the song's end).
  std::size_t ReadStereo(OpenMptModule* module, int rate, std::size_t frames, std::int16_t* out) const;
  double DurationSeconds(OpenMptModule* module) const;

 private:
  OpenMptLibrary() = default;
  bool Resolve();

  void* handle_ = nullptr;
  using LogFunc = void (*)(const char*, void*);
  using ErrorFunc = int (*)(int, void*);
  OpenMptModule* (*create_)(const void*, std::size_t, LogFunc, void*, ErrorFunc, void*, int*, const char**,
                            const void*) = nullptr;
  void (*destroy_)(OpenMptModule*) = nullptr;
  int (*setRepeatCount_)(OpenMptModule*, std::int32_t) = nullptr;
  int (*setRenderParam_)(OpenMptModule*, int, std::int32_t) = nullptr;
  std::size_t (*readStereo_)(OpenMptModule*, std::int32_t, std::size_t, std::int16_t*) = nullptr;
  double (*duration_)(OpenMptModule*) = nullptr;
};

}  // namespace audio
