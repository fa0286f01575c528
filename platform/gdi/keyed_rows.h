// Colour-keyed row copies between buffers of one pixel format, one to sixteen pixels at a time:
// every frame of the demo lays its painted frame, its buttons and its font glyphs this way. The
// per-pixel loop in blit.cpp is their reference; tests compare the two pixel for pixel.
#pragma once

#include <cstdint>

namespace gdi {

// Copies `count` pixels from `in` to `out`, leaving every target pixel whose source pixel has
// (raw & keyMask) == key. The target may overlap the source only at or before it in memory
// (a copy to the left within one row): each block of pixels is read before it is written.
using KeyedRowKernel = void (*)(std::uint8_t* out, const std::uint8_t* in, int count, std::uint32_t keyMask,
                                std::uint32_t key);

// The vector kernel for pixels of `bytesPerPixel` bytes, or null where only the per-pixel loop
// serves (three-byte pixels, or a key mask wider than the pixel).
KeyedRowKernel FindKeyedRowKernel(int bytesPerPixel, std::uint32_t keyMask);

}  // namespace gdi
