// Run-time binding of the system's module replayer.
#include "platform/audio/openmpt_library.h"

#include <dlfcn.h>

namespace audio {
namespace {

constexpr int kRenderParamVolumeRamping = 4;

// The replayer's warnings (unknown effects and the like) are of no use to the listener.
void SilentLog(const char*, void*) {}

template <class F>
bool Bind(void* handle, const char* name, F& target) {
  target = reinterpret_cast<F>(dlsym(handle, name));
  return target != nullptr;
}

}  // namespace

std::shared_ptr<OpenMptLibrary> OpenMptLibrary::Open(const std::string& soname) {
  std::shared_ptr<OpenMptLibrary> library(new OpenMptLibrary());
  library->handle_ = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library->handle_ || !library->Resolve()) return nullptr;
  return library;
}

bool OpenMptLibrary::Resolve() {
  return Bind(handle_, "openmpt_module_create_from_memory2", create_) &&
         Bind(handle_, "openmpt_module_destroy", destroy_) &&
         Bind(handle_, "openmpt_module_set_repeat_count", setRepeatCount_) &&
         Bind(handle_, "openmpt_module_set_render_param", setRenderParam_) &&
         Bind(handle_, "openmpt_module_read_interleaved_stereo", readStereo_) &&
         Bind(handle_, "openmpt_module_get_duration_seconds", duration_);
}

OpenMptLibrary::~OpenMptLibrary() {
  if (handle_) dlclose(handle_);
}

// The replayer's initial settings, as the library's (name, value) pairs ending in a null pair.
// Dither off: 16-bit output must be the same bytes on every run (the capture mode relies on it).
struct InitialCtl {
  const char* ctl;
  const char* value;
};
constexpr InitialCtl kInitialCtls[] = {{"dither", "0"}, {nullptr, nullptr}};

OpenMptModule* OpenMptLibrary::CreateModule(const void* bytes, std::size_t size) const {
  return create_(bytes, size, SilentLog, nullptr, nullptr, nullptr, nullptr, nullptr, kInitialCtls);
}

void OpenMptLibrary::DestroyModule(OpenMptModule* module) const {
  if (module) destroy_(module);
}

void OpenMptLibrary::SetRepeatCount(OpenMptModule* module, int count) const { setRepeatCount_(module, count); }

void OpenMptLibrary::SetVolumeRamping(OpenMptModule* module, int strength) const {
  setRenderParam_(module, kRenderParamVolumeRamping, strength);
}

std::size_t OpenMptLibrary::ReadStereo(OpenMptModule* module, int rate, std::size_t frames, std::int16_t* out) const {
  return readStereo_(module, rate, frames, out);
}

double OpenMptLibrary::DurationSeconds(OpenMptModule* module) const { return duration_(module); }

}  // namespace audio
