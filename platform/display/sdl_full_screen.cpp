// Full screen for an SDL window: a real mode switch where the screen offers the size, otherwise a
// window over the whole desktop into which the picture is scaled (an X server such as Xvfb offers
// only its own size). Leaving puts the window back where it was, with its shape.
#include <SDL.h>

#include "platform/display/sdl_display.h"
#include "platform/display/sdl_window.h"
#include "platform/display/x11_shape.h"

namespace display {
namespace {

bool FindScreenMode(SDL_Window* window, int width, int height, SDL_DisplayMode& found) {
  const int screen = SDL_GetWindowDisplayIndex(window);
  if (screen < 0) return false;
  const int count = SDL_GetNumDisplayModes(screen);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode{};
    if (SDL_GetDisplayMode(screen, i, &mode) == 0 && mode.w == width && mode.h == height) {
      found = mode;
      return true;
    }
  }
  return false;
}

}  // namespace

bool SdlWindow::EnterFullScreen(int width, int height, int) {
  const win::RECT windowed = fullScreen_ ? windowed_ : ClientRectOnScreen();
  SDL_DisplayMode mode{};
  const bool exact = FindScreenMode(window_, width, height, mode);
  if (exact && SDL_SetWindowDisplayMode(window_, &mode) != 0) return false;
  if (SDL_SetWindowFullscreen(window_, exact ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    return false;
  }
  if (!fullScreen_ && shaped_) ApplyX11Shape(window_, {});
  windowed_ = windowed;
  fullScreen_ = true;
  return true;
}

// SDL restores the position but not the size of a window that leaves full screen without a window
// manager, so both are set again.
void SdlWindow::LeaveFullScreen() {
  if (!fullScreen_) return;
  fullScreen_ = false;
  SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowSize(window_, windowed_.Width(), windowed_.Height());
  SDL_SetWindowPosition(window_, windowed_.left, windowed_.top);
  ApplyShape();
}

std::vector<ScreenResolution> SdlScreenResolutions() {
  std::vector<ScreenResolution> resolutions;
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode{};
    if (SDL_GetDisplayMode(0, i, &mode) == 0) resolutions.push_back({mode.w, mode.h});
  }
  return resolutions;
}

}  // namespace display
