// Driving the demo program on an X server: start it, find its window, read the window's shape and
// pixels, send pointer and key input with xdotool, wait for pictures, and wait for the program's
// exit code.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "picture.h"

namespace e2e {

class DemoProcess {
 public:
  // Starts the program with the given arguments (audio to the dummy driver, dialogs to stderr).
  explicit DemoProcess(const std::vector<std::string>& args = {});
  ~DemoProcess();
  // The exit code once the program has ended within the timeout; nothing otherwise.
  std::optional<int> WaitExit(int timeoutMs);
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
};

class X11Session {
 public:
  X11Session();
  ~X11Session();
  bool Open() const { return display_ != nullptr; }
  // The window with this title belonging to process pid, waiting up to timeoutMs; 0 when none appears.
  unsigned long FindWindow(const std::string& title, long pid, int timeoutMs);
  Rect Geometry(unsigned long window);
  std::vector<Rect> BoundingShape(unsigned long window);
  // 0x00RRGGBB of every pixel of the window, row by row.
  std::vector<std::uint32_t> Pixels(unsigned long window, int width, int height);
  Picture Grab(unsigned long window, int width, int height);
  // Grabs the window until `wanted` holds for a picture, for up to timeoutMs; the last picture
  // taken either way (the caller checks it again to report what it saw).
  template <typename Wanted>
  Picture WaitFor(unsigned long window, int width, int height, int timeoutMs, Wanted wanted);

 private:
  void* display_ = nullptr;
};

// Runs xdotool with the arguments; true on exit code 0.
bool XdoTool(const std::string& args);
// Milliseconds since an arbitrary start (for deadlines).
long long NowMs();
void PauseMs(int ms);

template <typename Wanted>
Picture X11Session::WaitFor(unsigned long window, int width, int height, int timeoutMs, Wanted wanted) {
  const long long deadline = NowMs() + timeoutMs;
  Picture picture = Grab(window, width, height);
  while (!(!picture.Empty() && wanted(picture)) && NowMs() < deadline) {
    PauseMs(50);
    picture = Grab(window, width, height);
  }
  return picture;
}

}  // namespace e2e
