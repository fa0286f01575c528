// The audio platform: a module player with the five operations the music engine uses, exported
// as a small "library" whose entry points are looked up by name, a process-wide mixer that
// plays into an SDL audio device, and the capture hook that renders the mix frame by frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The player's entry points. They play the role of the five entry points of the module-music
// library the demo was written against: init, load, play, stop, free. Results are BOOLs.
extern "C" {
// device -1: the default output; frequency: only 44100 is mixed; flags: none defined.
int ModPlayer_Init(int device, std::uint32_t frequency, std::uint32_t flags);
// memory 0: `file` is a zero-terminated file name, else `length` bytes of module in memory.
// offset/length select a part of the file (length 0: to its end). flags: kModPlayerRamp | kModPlayerLoop.
int ModPlayer_MusicLoad(int memory, const void* file, std::uint32_t offset, std::uint32_t length,
                        std::uint32_t flags);
// Starts (or resumes) the loaded music; 0 when nothing is loaded.
int ModPlayer_MusicPlay();
// Stops the music where it is; 0 when nothing is loaded.
int ModPlayer_MusicStop();
void ModPlayer_MusicFree();
}

namespace audio {

inline constexpr std::uint32_t kModPlayerRamp = 1;  // soften volume changes (no clicks)
inline constexpr std::uint32_t kModPlayerLoop = 4;  // start again from the beginning at the end

// The player as a loadable library: Load opens the replayer it needs (false: not on this
// machine), Symbol finds an entry point by name (nullptr when unknown), Unload frees the music
// and closes the replayer. Tests substitute their own.
class PlayerLibrary {
 public:
  virtual ~PlayerLibrary() = default;
  virtual bool Load() = 0;
  virtual void* Symbol(std::string_view name) = 0;
  virtual void Unload() = 0;
};

// The real one, over the system's replayer of the given shared-object name.
std::unique_ptr<PlayerLibrary> MakeSystemPlayerLibrary(std::string soname = "libopenmpt.so.0");

// Capture mode: the mix is not sent to a device but rendered on request, in step with the
// capture's virtual clock (kFramesPerVideoFrame frames per 60 Hz frame). Set it before the
// first ModPlayer_Init.
void SetCaptureMode(bool capture);
// Renders exactly `frames` interleaved stereo frames at 44100 Hz into `out`.
void RenderCapture(std::int16_t* out, std::size_t frames);

}  // namespace audio
