// What the form framework needs from the screen: windows it can size, move, shape and draw
// into, and a queue of input events. The SDL display and the capture display implement it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/messages.h"
#include "platform/win/geometry.h"
#include "platform/win/window.h"

namespace app {

class WindowBackend : public win::Window {
 public:
  virtual void SetClientSize(int width, int height) = 0;
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  virtual void SetPosition(int left, int top) = 0;
  virtual win::POINT Position() const = 0;  // top-left of the window on the screen
  virtual void SetBorderless(bool borderless) = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  // The window region as a union of rectangles in window coordinates; empty removes the region.
  virtual void SetShape(const std::vector<win::RECT>& rectangles) = 0;
  // Asked by the window system whether a screen point drags the window (true) or is client area.
  virtual void SetDragTest(std::function<bool(int screenX, int screenY)> test) = 0;
  virtual void SetStayOnTop(bool onTop) = 0;
  virtual void SetMaximized(bool maximized) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // The native window id (the X window), 0 where there is none.
  virtual std::uint64_t NativeId() const = 0;
};

struct InputEvent {
  enum Kind {
    None,
    Paint,
    KeyDown,
    KeyUp,
    MouseDown,
    MouseUp,
    MouseMove,
    Moved,
    Resized,
    ExitSizeMove,
    CloseRequest,
    Activate,
    Deactivate,
    Quit
  };
  Kind kind = None;
  WindowBackend* window = nullptr;
  TKey key = 0;
  TShiftState shift = 0;
  TMouseButton button = mbLeft;
  int x = 0, y = 0;              // client coordinates
  int screenX = 0, screenY = 0;  // screen coordinates
};

enum class MessageIcon { Information, Warning, Error };

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;
  virtual std::unique_ptr<WindowBackend> CreateWindowBackend() = 0;
  virtual bool PollEvent(InputEvent& event) = 0;
  // Blocks until an event may be pending (or the timeout passes).
  virtual void WaitEvent(int timeoutMs) = 0;
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  virtual void ShowMessage(const std::string& caption, const std::string& text, MessageIcon icon) = 0;
};

}  // namespace app
