// DirectDraw pixel formats: which ones a surface can store, their memory layout, and the
// display's format for each depth.
#pragma once

#include <optional>

#include "platform/ddraw/ddraw.h"
#include "platform/gdi/pixel_buffer.h"

namespace ddraw {

// The layout of a colour format (palettized 8 bits, or RGB of 8, 16, 24, 32 bits with
// contiguous, non-overlapping masks and optional alpha), or nothing when it cannot be stored.
std::optional<gdi::PixelFormat> ColorLayout(const DDPIXELFORMAT& format);
// The layout of a z-buffer format (DDPF_ZBUFFER, 16, 24 or 32 bits including stencil, stored in
// as many bytes).
std::optional<gdi::PixelFormat> DepthLayout(const DDPIXELFORMAT& format);
// The screen's format at a depth of 8 (palettized), 16 (5-6-5), 24 or 32 bits.
DDPIXELFORMAT DisplayPixelFormat(DWORD bitsPerPixel);
// Row pitch in bytes: whole pixels, rounded up to four bytes.
DWORD RowPitch(DWORD width, int bitCount);

}  // namespace ddraw
