// Triangle setup: from three screen vertices to integer edge functions with the top-left fill
// rule, a clipped bounding box and attribute planes. Positions are snapped to 1/16 pixel, so
// triangles that share an edge share it exactly: no cracks, no pixel drawn twice.
#pragma once

#include "platform/d3d/pipeline_types.h"

namespace d3d {

constexpr int kSubpixelBits = 4;

// Pixel rectangle (inclusive) that drawing is confined to: the viewport within the target.
struct Scissor {
  int minX = 0, minY = 0, maxX = -1, maxY = -1;
};

// Fills `out` and returns true when the triangle covers at least one pixel centre of the scissor.
// Either winding is accepted (culling happens before).
bool SetupTriangle(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2, const Scissor& scissor,
                   TriangleSetup& out);

// Packs 0..1 colour channels as 0xAARRGGBB.
std::uint32_t PackColor(const ColorF& c);

// The pixels of row y inside the triangle, as an inclusive range; false when the row is empty.
// The plain reference of the rasterizer's row walk (row_walker.h).
bool RowSpan(const TriangleSetup& t, int y, int& x0, int& x1);

// Integer division rounding towards minus infinity, which edge values below zero need.
inline std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {
  std::int64_t q = n / d;
  return (n % d != 0 && ((n < 0) != (d < 0))) ? q - 1 : q;
}

}  // namespace d3d
