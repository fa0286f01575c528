// The pixel stages of the rasterizer. A span is a run of at most kSpanMax pixels of one row of
// one triangle; every stage is a loop over the span's arrays, chosen once per span from the draw's
// prepared state, so no pixel loop branches on a render state. The stages run in the device's
// order: depth test, texture sampling, stage combining, specular, alpha test and colour key, fog,
// blending and writing, depth write.
#pragma once

#include <cstdint>

#include "platform/d3d/pipeline_types.h"
#include "platform/d3d/raster_state.h"
#include "platform/d3d/span_kernels.h"

namespace d3d {

constexpr int kSpanMax = 64;
static_assert(kSpanMax % 8 == 0, "the span kernels run whole groups of 8 pixels");
static_assert(kSpanMax <= kFusedSpanMax, "the fused rows take every span");

// Everything one draw needs per pixel, prepared once per draw call.
struct DrawContext {
  ColorTarget color;
  DepthTarget depth;
  PixelState state;
  int activeStages = 0;        // stages whose colour operation is not disabled
  bool needsDepthValues = false;
  int keyStage = -1;           // the stage whose texture's colour key applies, when the key test is on
  bool modulated = false;      // the stages fit the kernels' single modulating pass
  bool fused = false;          // the whole draw fits the kernels' fused pass (FusedSpan)
  bool keysFromKernels = false;  // the key stage's texture is keyed and filtered by the span kernels
  bool modulatedAlphaFromTexture = true;
  std::uint32_t modulatedAlphaMin = 0;
  const SpanKernels* kernels = nullptr;  // PrepareDrawContext picks the best when none is set
};

// A triangle's diffuse (a, r, g, b) and specular (-, r, g, b) planes side by side, so that a span's
// eight colour ramp starts come out of one short vectorisable loop. Filled once per triangle.
struct ColorPlanes {
  const TriangleSetup* triangle = nullptr;
  alignas(16) float at0[8], dx[8], dy[8];
  std::int32_t step[8];
  // Black at every pixel, as for a material without specular: adding it changes no colour, and
  // the passes without it run faster.
  bool blackSpecular = false;
};

// The working arrays of one span (on the stack of the thread that draws it). Value-initialise
// them: the kernels read whole groups of 8 pixels, past the span's end.
struct SpanBuffers {
  alignas(32) std::uint32_t depth[kSpanMax];
  alignas(32) std::uint8_t mask[kSpanMax];
  alignas(32) std::uint32_t diffuse[kSpanMax];
  alignas(32) std::uint32_t specular[kSpanMax];
  alignas(32) std::uint32_t texel[2][kSpanMax];
  alignas(32) std::uint32_t color[kSpanMax];
  alignas(32) std::uint32_t scratch[kSpanMax];
  alignas(32) std::uint32_t combined[kSpanMax];
  alignas(32) std::uint8_t keys[kSpanMax];
  // Texture coordinates of the key test, kept for the filter of the same stage. A trimmed span
  // reads them from an offset, so they have a group of room behind the span.
  alignas(32) float u[kSpanMax + 8];
  alignas(32) float v[kSpanMax + 8];
  // The buffers live for one walk over a list of triangles, so a triangle's address names it.
  ColorPlanes colorPlanes;
  // The end (exclusive) of the columns the drawing thread owns in the rows it draws: its tile's.
  int ownedEnd = 0;
};

// Where a span lies: pixel row y, pixels x .. x + count - 1, and its offset from the triangle's origin.
struct SpanPosition {
  int x = 0, y = 0, count = 0;
  float relX = 0, relY = 0;
};

// Prepares the derived fields of `context` (simplified stages, depth needs).
void PrepareDrawContext(DrawContext& context);

// Shades and writes the span of `count` pixels from (x, y). The scalar reference of the whole pixel
// pipeline. The position comes in registers, not as a SpanPosition: a record the caller has just
// written field by field and that is then copied whole is read back in one load, which the
// processor cannot serve from those pending stores.
void ShadeSpan(const DrawContext& context, const TriangleSetup& triangle, int x, int y, int count, SpanBuffers& b);

// Spans of a draw of the kernels' fused pass (DrawContext::fused), all in one call: each exactly
// as ShadeSpan draws it. A keyed draw's rows come narrowed by NarrowToUnkeyedTexels.
void ShadeFusedRows(const DrawContext& context, const TriangleSetup& triangle, const FusedRowSpan* spans, int count,
                    SpanBuffers& b);

// Stage entry points (each a loop over the span).
bool DepthTestSpan(const DrawContext& c, const TriangleSetup& t, const SpanPosition& s, SpanBuffers& b);
void DepthWriteSpan(const DrawContext& c, const SpanPosition& s, const SpanBuffers& b);
void InterpolateColorsSpan(const DrawContext& c, const TriangleSetup& t, const SpanPosition& s, SpanBuffers& b);
// The colour-key flags of the span's pixels on a keyed level the span kernels filter, with the
// texture coordinates they came from in u and v.
void NearestKeysSpan(const SpanKernels& kernels, const TextureLevel& level, const TriangleSetup& t, const SpanPosition& s,
                     std::uint8_t* keys, float* u, float* v);
// The perspective plane of the span's texture coordinates, as the perspective kernel takes it.
void KernelPlane(const TriangleSetup& t, const SpanPosition& s, float* plane);
// Whether the span kernels filter the stage's texture: wrapped, bilinear, one level, sides powers of two.
bool FilteredBySpanKernels(const StageState& stage);
// Narrows a row of a triangle (any length) to the pixels that may land on unkeyed texels of the
// draw's keyed texture, where its keys come from the span kernels; false when none may.
bool NarrowToUnkeyedTexels(const DrawContext& c, const TriangleSetup& t, SpanPosition& row);
// NarrowToUnkeyedTexels on rows[0 .. count - 1], dropping the rows none of whose pixels may;
// returns how many are left, in their order.
int NarrowRowsToUnkeyedTexels(const DrawContext& c, const TriangleSetup& t, SpanPosition* rows, int count);
// Texture coordinates a stage already has for the span (from NearestKeysSpan), or none.
struct KnownCoordinates {
  const float* u = nullptr;
  const float* v = nullptr;
};
// Samples the stage's texture over the span into `out`. With `applyKeys` the pixels whose nearest
// texel is keyed leave `mask`; groups of 8 pixels that have no pixel left in `mask` may stay unsampled.
void SampleTextureSpan(const SpanKernels& kernels, const StageState& stage, bool applyKeys, const TriangleSetup& t,
                       const SpanPosition& s, std::uint8_t* mask, std::uint32_t* out, KnownCoordinates known = {});
void CombineStagesSpan(const DrawContext& c, const SpanPosition& s, SpanBuffers& b);
void AlphaTestSpan(const DrawContext& c, const SpanPosition& s, SpanBuffers& b);
void FogSpan(const DrawContext& c, const TriangleSetup& t, const SpanPosition& s, SpanBuffers& b);
void WriteColorSpan(const DrawContext& c, const SpanPosition& s, SpanBuffers& b);

// Channel helpers shared by the stages: a * b / 255 rounded, on bytes.
inline std::uint32_t MulChannel(std::uint32_t a, std::uint32_t b) {
  std::uint32_t p = a * b + 128;
  return (p + (p >> 8)) >> 8;
}

}  // namespace d3d
