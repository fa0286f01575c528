// The display over SDL2: real windows on the X server (borderless, shaped with the X11 SHAPE
// extension, drawn through the window's own surface) and SDL's event queue as input.
#pragma once

#include <memory>
#include <vector>

#include "platform/app/display_backend.h"

namespace display {

// Opens SDL's video subsystem; throws std::runtime_error when no display can be opened.
std::unique_ptr<app::DisplayBackend> CreateSdlDisplay();

// Whether an X display is reachable: DISPLAY is set and the X server answers. SDL is left alone.
bool DisplayAvailable();

struct ScreenResolution {
  int width = 0;
  int height = 0;
};

// The sizes of the modes SDL offers on the first screen (the SDL display must be open).
std::vector<ScreenResolution> SdlScreenResolutions();

}  // namespace display
