// The rasterizer: fills prepared triangles span by span. Rows are dealt out to threads in bands of
// kBandRows rows (row band k belongs to thread k mod threadCount), so every pixel has exactly one
// owner and the triangles reach it in submission order: any thread count gives the same picture.
#pragma once

#include <cstddef>

#include "platform/d3d/pipeline_types.h"
#include "platform/d3d/span_stages.h"

namespace d3d {

constexpr int kBandRows = 4;

// Draws the rows of `triangles` that belong to `thread` of `threadCount`.
void RasterizeTriangles(const DrawContext& context, const TriangleSetup* triangles, std::size_t count, int thread,
                        int threadCount);

}  // namespace d3d
