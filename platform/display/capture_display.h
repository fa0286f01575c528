// The capture display: the demo without a window system, on a virtual clock that advances exactly
// one 60 Hz frame per presented frame. Every presented frame can be written as a PNG, the music
// rendered in step into a WAV file, and a script of input events played at given frames.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/input_script.h"
#include "platform/display/memory_display.h"
#include "platform/win/clock.h"

namespace display {

// Milliseconds of frame f: f * 1000 / 60, rounded down; sleeping does not move it.
class VirtualClock final : public win::Clock {
 public:
  std::uint32_t TickCount() override { return static_cast<std::uint32_t>(frame_ * 1000 / 60); }
  void Sleep(std::uint32_t) override {}
  void SetFrame(std::uint64_t frame) { frame_ = frame; }

 private:
  std::uint64_t frame_ = 0;
};

struct CaptureOptions {
  std::string folder;  // where frame-00001.png ... and audio.wav go; empty: nothing is written
  int frames = 0;      // stop after this many presented frames; 0: run until the program ends
  std::vector<ScriptEvent> script;
  int screenWidth = 1280;
  int screenHeight = 1024;
};

inline constexpr int kAudioRate = 44100;
inline constexpr int kAudioFramesPerVideoFrame = kAudioRate / 60;  // 735

class CaptureDisplay final : public MemoryDisplay {
 public:
  // renderAudio fills kAudioFramesPerVideoFrame interleaved stereo frames per video frame.
  CaptureDisplay(CaptureOptions options, std::function<void(std::int16_t*, std::size_t)> renderAudio);
  ~CaptureDisplay() override;

  bool PollEvent(app::InputEvent& event) override;
  int FramesPresented() const { return presented_; }
  // Called after every presented frame (benchmarks take their timings here).
  std::function<void(int frame)> OnFrame;

 private:
  void FramePresented(const MemoryWindow& window);
  void WriteFrame(const MemoryWindow& window);
  void WriteAudio();
  void QueueScriptEvents();
  void FinishWav();

  CaptureOptions options_;
  std::function<void(std::int16_t*, std::size_t)> renderAudio_;
  VirtualClock clock_;
  win::Clock* previousClock_ = nullptr;
  MemoryWindow* window_ = nullptr;
  std::size_t nextScriptEvent_ = 0;
  int presented_ = 0;
  bool quitQueued_ = false;
  std::FILE* wav_ = nullptr;
  std::uint32_t audioBytes_ = 0;
  std::vector<std::int16_t> audioBuffer_;
  std::vector<std::uint8_t> rgb_;
};

}  // namespace display
