// Colour-keyed row copies between buffers of one pixel format, sixteen or thirty-two bytes at a
// time: every frame of the demo lays its painted frame, its buttons and its font glyphs this way.
// One source (keyed_rows_body.inc) is built for SSE2 and for AVX2; the per-pixel loop in blit.cpp
// is their reference, and tests compare each with it pixel for pixel.
#pragma once

#include <cstdint>

#include "platform/gdi/row_kernels.h"

namespace gdi {

// Copies `count` pixels from `in` to `out`, leaving every target pixel whose source pixel has
// (raw & keyMask) == key. The target may overlap the source only at or before it in memory
// (a copy to the left within one row): each step reads its source pixels before it writes.
using KeyedRowKernel = void (*)(std::uint8_t* out, const std::uint8_t* in, int count, std::uint32_t keyMask,
                                std::uint32_t key);

// The vector kernel of the wanted instruction set for pixels of `bytesPerPixel` bytes, or null
// where only the per-pixel loop serves (kPerPixel, three-byte pixels, a key mask wider than the
// pixel).
KeyedRowKernel FindKeyedRowKernel(RowKernels kernels, int bytesPerPixel, std::uint32_t keyMask);

// The kernels of one instruction set by pixel width (null for widths without one).
namespace keyed_rows_sse2 {
KeyedRowKernel KernelFor(int bytesPerPixel);
}  // namespace keyed_rows_sse2
namespace keyed_rows_avx2 {
KeyedRowKernel KernelFor(int bytesPerPixel);
}  // namespace keyed_rows_avx2

}  // namespace gdi
