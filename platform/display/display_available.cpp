// Whether an X display is reachable, asked of the X server directly. SDL's video subsystem is not
// started for the question: started and stopped once in a process, SDL's X11 video sometimes reads
// the screen wrongly when it starts again (a desktop of the wrong size and modes of 0 x 0).
#include "platform/display/sdl_display.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace display {

bool DisplayAvailable() {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return false;
  ::Display* x11 = XOpenDisplay(name);
  if (!x11) return false;
  XCloseDisplay(x11);
  return true;
}

}  // namespace display
