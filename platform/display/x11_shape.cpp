// X11 SHAPE calls, kept apart because Xlib's macros clash with ordinary names.
#include "platform/display/x11_shape.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

namespace display {
namespace {

// Gets the X display and window id behind an SDL window and uses them to cut both its visible
// outline and its input region. Both public functions go through X11Info and fall back to doing
// nothing or to 0 when it fails.
bool X11Info(SDL_Window* window, Display*& x11, Window& id) {
  SDL_SysWMinfo info;
  // SDL reads the version to learn which record layout the caller was built with, so it must be
  // set before the query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  x11 = info.info.x11.display;
  id = info.info.x11.window;
  return true;
}

}  // namespace

void ApplyX11Shape(SDL_Window* window, const std::vector<win::RECT>& rectangles) {
  Display* x11 = nullptr;
  Window id = 0;
  if (!X11Info(window, x11, id)) return;
  if (rectangles.empty()) {
    // A mask of 0 is X's None, which returns the region to the full window.
    XShapeCombineMask(x11, id, ShapeBounding, 0, 0, 0L, ShapeSet);
    XShapeCombineMask(x11, id, ShapeInput, 0, 0, 0L, ShapeSet);
    XFlush(x11);
    return;
  }
  std::vector<XRectangle> xr;
  xr.reserve(rectangles.size());
  for (const win::RECT& r : rectangles) {
    // X rectangles have 16-bit fields, so positions must fit -32768..32767 and sizes 0..65535.
    xr.push_back({static_cast<short>(r.left), static_cast<short>(r.top), static_cast<unsigned short>(r.Width()),
                  static_cast<unsigned short>(r.Height())});
  }
  XShapeCombineRectangles(x11, id, ShapeBounding, 0, 0, xr.data(), static_cast<int>(xr.size()), ShapeSet, Unsorted);
  XShapeCombineRectangles(x11, id, ShapeInput, 0, 0, xr.data(), static_cast<int>(xr.size()), ShapeSet, Unsorted);
  XFlush(x11);
}

unsigned long X11WindowId(SDL_Window* window) {
  Display* x11 = nullptr;
  Window id = 0;
  return X11Info(window, x11, id) ? id : 0;
}

}  // namespace display
