// Full screen for an SDL window: the window covers the whole desktop and the picture is scaled into
// it. The X server's own mode is never switched (Xvfb offers only its own size anyway), so nothing
// else on the screen is disturbed and a program that dies cannot leave the screen in another mode.
// Leaving puts the window back where it was, with its shape.
#include <SDL.h>

#include "platform/display/sdl_display.h"
#include "platform/display/sdl_window.h"
#include "platform/display/x11_shape.h"

namespace display {

bool SdlWindow::EnterFullScreen(int, int, int) {
  if (fullScreen_) return true;
  const win::RECT windowed = ClientRectOnScreen();
  if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
  if (shaped_) ApplyX11Shape(window_, {});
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
