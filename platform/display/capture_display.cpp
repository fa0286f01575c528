// The capture display: frames to PNG files, the music to a WAV file, scripted input, one 60 Hz
// frame of virtual time per presented frame.
#include "platform/display/capture_display.h"

#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/gdi/png.h"

namespace display {
namespace {

// Runs a program frame by frame without a screen and records what it shows and plays. Presenting a
// window leads to FramePresented, which counts the frame, writes picture and sound and then moves
// the virtual clock, while PollEvent queues script events ahead of the base class's own polling.
// The count presented_ ties these together: it picks the events that are due, names the pictures,
// sets the time and decides when to stop.
void PutLE(std::uint8_t* at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A canonical 44-byte PCM header: 16-bit stereo at 44100 Hz with dataBytes of samples.
void WavHeader(std::uint8_t (&h)[44], std::uint32_t dataBytes) {
  std::memcpy(h, "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
  PutLE(h + 4, 36 + dataBytes, 4);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  PutLE(h + 16, 16, 4);
  PutLE(h + 20, 1, 2);
  PutLE(h + 22, 2, 2);
  PutLE(h + 24, kAudioRate, 4);
  // Bytes per second: 44100 stereo frames of 4 bytes make 176400.
  PutLE(h + 28, kAudioRate * 4, 4);
  PutLE(h + 32, 4, 2);
  PutLE(h + 34, 16, 2);
  std::memcpy(h + 36, "data", 4);
  PutLE(h + 40, dataBytes, 4);
}

}  // namespace

// The base class is initialised first, so the screen size is read from options before options is
// moved into the member.
CaptureDisplay::CaptureDisplay(CaptureOptions options, std::function<void(std::int16_t*, std::size_t)> renderAudio)
    : MemoryDisplay(options.screenWidth, options.screenHeight),
      options_(std::move(options)),
      renderAudio_(std::move(renderAudio)),
      audioBuffer_(static_cast<std::size_t>(kAudioFramesPerVideoFrame) * 2) {
  previousClock_ = win::InstallClock(&clock_);
  if (!options_.folder.empty()) {
    std::filesystem::create_directories(options_.folder);
    wav_ = std::fopen((options_.folder + "/audio.wav").c_str(), "wb");
    if (!wav_) throw std::runtime_error("Cannot write " + options_.folder + "/audio.wav");
    std::uint8_t header[44];
    // The length is not known yet; this header reserves the 44 bytes that FinishWav later
    // overwrites with the final sizes.
    WavHeader(header, 0);
    std::fwrite(header, 1, sizeof(header), wav_);
  }
  OnWindowCreated = [this](MemoryWindow& window) {
    window_ = &window;
    window.OnPresent = [this](const MemoryWindow& w) { FramePresented(w); };
  };
}

CaptureDisplay::~CaptureDisplay() {
  FinishWav();
  win::InstallClock(previousClock_);
}

void CaptureDisplay::FinishWav() {
  if (!wav_) return;
  std::uint8_t header[44];
  WavHeader(header, audioBytes_);
  std::fseek(wav_, 0, SEEK_SET);
  std::fwrite(header, 1, sizeof(header), wav_);
  std::fclose(wav_);
  wav_ = nullptr;
}

bool CaptureDisplay::PollEvent(app::InputEvent& event) {
  QueueScriptEvents();
  return MemoryDisplay::PollEvent(event);
}

// Events of frame f reach the program before frame f is drawn (frames count from 1).
void CaptureDisplay::QueueScriptEvents() {
  while (window_ && nextScriptEvent_ < options_.script.size() &&
         options_.script[nextScriptEvent_].frame <= presented_ + 1) {
    app::InputEvent e = options_.script[nextScriptEvent_++].event;
    e.window = window_;
    Push(e);
  }
  // Comes after the script loop, so events already due are queued ahead of the Quit, which is sent
  // once.
  if (!quitQueued_ && options_.frames > 0 && presented_ >= options_.frames) {
    quitQueued_ = true;
    app::InputEvent quit;
    quit.kind = app::InputEvent::Quit;
    Push(quit);
  }
}

void CaptureDisplay::FramePresented(const MemoryWindow& window) {
  // The program may present again before it handles the Quit; such frames are neither counted nor
  // recorded.
  if (options_.frames > 0 && presented_ >= options_.frames) return;
  ++presented_;
  WriteFrame(window);
  WriteAudio();
  // Time moves only here: 16 ms after frame 1, 33 after frame 2, 50 after frame 3.
  clock_.SetFrame(static_cast<std::uint64_t>(presented_));
  if (OnFrame) OnFrame(presented_);
}

void CaptureDisplay::WriteFrame(const MemoryWindow& window) {
  if (options_.folder.empty()) return;
  const int w = window.ClientWidth(), h = window.ClientHeight();
  rgb_.resize(static_cast<std::size_t>(w) * h * 3);
  const std::vector<std::uint32_t>& pixels = window.Pixels();
  // Pixels hold red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the top byte is
  // dropped.
  for (std::size_t i = 0; i < pixels.size() && i * 3 + 2 < rgb_.size(); ++i) {
    rgb_[i * 3] = static_cast<std::uint8_t>(pixels[i] >> 16);
    rgb_[i * 3 + 1] = static_cast<std::uint8_t>(pixels[i] >> 8);
    rgb_[i * 3 + 2] = static_cast<std::uint8_t>(pixels[i]);
  }
  char name[32];
  std::snprintf(name, sizeof(name), "/frame-%05d.png", presented_);
  gdi::WritePng(options_.folder + name, w, h, gdi::PngFormat::Rgb, rgb_, 1);
}

void CaptureDisplay::WriteAudio() {
  if (!wav_) return;
  // Gives silence when there is no renderer or it fills only part of the buffer.
  std::fill(audioBuffer_.begin(), audioBuffer_.end(), 0);
  if (renderAudio_) renderAudio_(audioBuffer_.data(), kAudioFramesPerVideoFrame);
  for (std::int16_t sample : audioBuffer_) {
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(sample & 0xFF),
                                   static_cast<std::uint8_t>((sample >> 8) & 0xFF)};
    std::fwrite(bytes, 1, 2, wav_);
  }
  // 735 stereo frames make 1470 samples, so 2940 bytes per video frame.
  audioBytes_ += static_cast<std::uint32_t>(audioBuffer_.size() * 2);
}

}  // namespace display
