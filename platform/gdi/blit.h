// Rectangle copies and fills between pixel buffers of any formats: the one engine behind
// DirectDraw's Blt and BltFast and GDI's BitBlt. Copies stretch with nearest sampling when the
// rectangles differ in size and convert pixels when the formats differ.
#pragma once

#include <cstdint>

#include "platform/gdi/pixel_buffer.h"
#include "platform/gdi/pixel_codec.h"
#include "platform/gdi/row_kernels.h"
#include "platform/win/geometry.h"

namespace gdi {

struct CopyOptions {
  bool sourceKey = false;        // skip source pixels whose colour bits equal keyValue's
  std::uint32_t keyValue = 0;    // raw source pixel
  bool remapPalette = false;     // palettized to palettized by colour (GDI) instead of by index
  RowKernels kernels = RowKernels::kBest;
};

struct PixelSource {
  const PixelBuffer& buffer;
  const PixelCodec& codec;
};

// Coordinates beyond this are refused, so that no width, height or offset arithmetic can overflow.
constexpr win::LONG kCoordinateLimit = 1 << 24;
bool WithinLimits(const win::RECT& r);

// Intersection of two rectangles (empty when they do not meet).
win::RECT Intersect(const win::RECT& a, const win::RECT& b);
bool IsEmpty(const win::RECT& r);
win::RECT Bounds(const PixelBuffer& buffer);

// Copies source rectangle `from` (inside the source) onto `to` of the target, drawing only the
// part of `to` inside `clip` (clip must lie inside the target). Returns the rectangle written
// (nothing for rectangles beyond kCoordinateLimit).
win::RECT CopyPixels(const PixelBuffer& target, const PixelCodec& targetCodec, const win::RECT& to,
                     const win::RECT& clip, PixelSource source, const win::RECT& from,
                     const CopyOptions& options);

// Stores the raw value (its low bytes, unconverted) in every pixel of the rectangle clipped to
// the buffer.
void FillPixels(const PixelBuffer& target, const win::RECT& rect, std::uint32_t raw);

}  // namespace gdi
