// Record helpers of the family that need DirectDraw's definitions: the end test of the retry loops
// around blits, fills, flips and locks, and the initialiser of a surface description.
#pragma once

#include "platform/ddraw/ddraw.h"

namespace wdx {

// False only while DirectDraw answers DDERR_WASSTILLDRAWING; success and every other error end the loop.
bool NotStillDrawing(win::HRESULT hr);

// Zeroes the whole record, then sets its size (124, the record's 32-bit size), flags, pixel-format
// size and caps.
void InitSurfaceDesc(ddraw::DDSURFACEDESC2& desc, win::DWORD flags, win::DWORD caps);

}  // namespace wdx
