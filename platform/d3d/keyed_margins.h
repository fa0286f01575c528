// The clear margins of colour-keyed sprites. A row of a sprite's triangle usually crosses far more
// keyed texels than unkeyed ones; each texel row knows its first and last unkeyed column, so the
// pixels of a span that can only land on keyed texels are found in closed form, before any key
// is looked up. Conservative by a texel and a pixel on every side: the exact key test that follows
// decides every pixel that is left, so the picture is the same with or without the narrowing.
#pragma once

#include "platform/d3d/pipeline_types.h"
#include "platform/d3d/raster_state.h"
#include "platform/d3d/span_stages.h"

namespace d3d {

enum class MarginResult { kAllKeyed, kNarrowed };

// Narrows `span` (in place) to the pixels whose nearest texel of the wrapped `level` may be
// unkeyed. The level must be keyed (`unkeyedColumns` built) and addressed by wrapping.
MarginResult NarrowToUnkeyedColumns(const TextureLevel& level, const TriangleSetup& t, SpanPosition& span);

// NarrowToUnkeyedColumns on rows[0 .. count - 1], rows of one triangle, dropping the rows it finds
// all keyed and keeping the order of the others; returns how many are left. Many rows at once
// cost far less than one by one.
int NarrowRowsToUnkeyedColumns(const TextureLevel& level, const TriangleSetup& t, SpanPosition* rows, int count);

}  // namespace d3d
