// Driving the demo program on an X server: start it, find its window, read the window's shape and
// pixels, send pointer and key input with xdotool, and wait for the program's exit code.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct Rect {
  int x, y, width, height;
};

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

 private:
  void* display_ = nullptr;
};

// Runs xdotool with the arguments; true on exit code 0.
bool XdoTool(const std::string& args);

}  // namespace e2e
