// What a window offers to the layers below the form framework (DirectDraw, GDI, clippers):
// its place on the screen and its client pixels. Forms implement it over an SDL window,
// the capture mode over a memory frame. A window handle (HWND) is a pointer to one.
#pragma once

#include <cstdint>

#include "platform/win/geometry.h"

namespace win {

// The client area's pixels: 32-bit 0x00RRGGBB, rows of `pitch` bytes, top row first.
struct ClientPixels {
  std::uint8_t* pixels = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
};

class Window {
 public:
  virtual ~Window() = default;
  // Client rectangle in screen coordinates (left/top: where client (0,0) lies on the screen).
  virtual RECT ClientRectOnScreen() const = 0;
  // Locks the client pixels for drawing; every Lock is followed by one Present.
  virtual ClientPixels LockClientPixels() = 0;
  // Shows what was drawn since the lock (the part `dirty` in client coordinates).
  virtual void PresentClientPixels(const RECT& dirty) = 0;
  // The same for a background painted by the window itself: not a frame of the program's.
  virtual void PresentBackground(const RECT& dirty) { PresentClientPixels(dirty); }
  // Asks for a repaint of the whole client area (with the background erased when `erase`).
  virtual void Invalidate(bool erase) = 0;
  // Exclusive full-screen output in a mode of width x height: the window covers the screen (a window
  // on a real desktop covers the whole desktop and shows the picture scaled). Called again while full
  // screen, it changes the mode. False when the window system refuses. A window with a fixed client
  // area (no window system behind it) stays as it is and shows the picture scaled.
  virtual bool EnterFullScreen(int /*width*/, int /*height*/, int /*bitsPerPixel*/) { return true; }
  // Back to the place and size the window had before EnterFullScreen; nothing when not full screen.
  virtual void LeaveFullScreen() {}
};

using HWND = Window*;

}  // namespace win
