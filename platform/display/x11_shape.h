// The window region of an SDL window on X11, set with the SHAPE extension.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/win/geometry.h"

namespace display {

// Sets the window's bounding and input shape to the union of the rectangles (window
// coordinates); an empty list removes the shape. Does nothing off X11.
void ApplyX11Shape(SDL_Window* window, const std::vector<win::RECT>& rectangles);

// The X window id of an SDL window, 0 off X11.
unsigned long X11WindowId(SDL_Window* window);

}  // namespace display
