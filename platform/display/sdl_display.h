// The display over SDL2: real windows on the X server (borderless, shaped with the X11 SHAPE
// extension, drawn through the window's own surface) and SDL's event queue as input.
#pragma once

#include <memory>

#include "platform/app/display_backend.h"

namespace display {

// Opens SDL's video subsystem; throws std::runtime_error when no display can be opened.
std::unique_ptr<app::DisplayBackend> CreateSdlDisplay();

// Whether an X display is reachable (DISPLAY set and SDL can open it).
bool DisplayAvailable();

}  // namespace display
