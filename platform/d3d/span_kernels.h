// The vectorisable inner loops of the pixel stages, built four times from one source
// (span_kernels_body.inc): a scalar reference (vectorisation off), SSE2 (the x86-64 baseline),
// AVX2 and AVX-512 (chosen at run time when the processor has them). All four compute
// bit-identical results: integer arithmetic, or the same float operations in the same order
// without contraction.
// Every kernel but those reading or writing a target row (depthLessEqual, writeMasked32,
// writeDepth16) works in whole groups of 8 pixels: its arrays must have room for
// `count` rounded up to a multiple of 8 and hold determinate values there; the pixels past
// `count` receive values that nobody reads.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/d3d/simd_level.h"

namespace d3d {

// A packed colour across a span: per channel (a, r, g, b) a 16.16 start and step of 0..255.
struct ColorRamp {
  std::int32_t start[4];
  std::int32_t step[4];
};

// The colour work after texturing for the stage set nearly every draw uses: one texture stage of
// texture times diffuse (alpha from the texture, or the product), the specular sum, an alpha test
// against a minimum and vertex fog, in one pass over the span. Exactly the values of running the
// ramps, the modulation, addSpecular, the alpha test and fog one after another.
struct ModulatedSpan {
  ColorRamp diffuse;
  ColorRamp specular;  // alpha unused
  float fogStart = 0, fogStep = 0;
  std::uint32_t fogColor = 0;
  std::uint32_t alphaMin = 0;  // pixels whose alpha is below it leave the mask
  bool alphaFromTexture = true, specularOn = false, fogOn = false;
};

// A whole span of the commonest draw after its key test: the modulated pass over a wrapped
// bilinear texture, a 16-bit depth buffer tested less-or-equal (or not at all) and a 32-bit
// target without blending. Exactly the pixels that depthValues, depthLessEqual, perspective,
// bilinearWrap, shadeModulated, writeMasked32 and writeDepth16 leave one after another, in one
// pass over groups of 8 pixels with nothing stored between the stages.
struct FusedSpan {
  ModulatedSpan shade;
  float depthStart = 0, depthStep = 0;  // of 0..1, stored as 16 bits
  bool depthTest = false, depthWrite = false;
  // The coordinates the key test found, or (null) the perspective plane to find them from.
  const float* u = nullptr;
  const float* v = nullptr;
  float plane[6] = {};
  const std::uint8_t* keys = nullptr;  // 1 where the nearest texel is keyed; null: no key test
  const std::uint32_t* texels = nullptr;
  const std::uint64_t* texelPairs = nullptr;  // the same texels as BuildTexelPairs lays them out
  int width = 0, height = 0;  // powers of two
  std::uint16_t* depthRow = nullptr;  // the span's first pixel in each target
  std::uint32_t* colorRow = nullptr;
  int count = 0;
  // Pixels from the span's first that the pass may read and write back unchanged (no other
  // thread draws them): the last group then needs no word-by-word writes. At least `count`.
  int room = 0;
};

// One span of FusedRows: pixels x .. x + count - 1 of row y, count at most kFusedSpanMax.
constexpr int kFusedSpanMax = 64;
struct FusedRowSpan {
  int x, y, count;
};

// The spans of one triangle for the fused pass in one call. Each span's starts, perspective plane
// and rows are found from the triangle's planes (value = at0 + dx * x + dy * y, with x and y
// counted from (minX, minY)) by the very operations that find them for a span drawn on its own.
// With `keyed`, a span is first trimmed to its first and last unkeyed pixels, as the key test
// trims it for the pass: its starts lie at the first, its texture coordinates stay the untrimmed
// span's.
struct FusedRows {
  FusedSpan span;  // what the spans share: all but the starts, the plane's starts, the rows, count and room
  const std::uint8_t* keyed = nullptr;  // the key test's flags, one per texel (see nearestKeysWrap); null: none
  const float* rampAt0 = nullptr;  // the eight ramp channels: diffuse a r g b, one unused, specular r g b
  const float* rampDx = nullptr;
  const float* rampDy = nullptr;
  float fog[3] = {}, depth[3] = {}, uOverW[3] = {}, vOverW[3] = {}, rhw[3] = {};  // at0, dx, dy
  int minX = 0, minY = 0;
  std::uint8_t* colorBits = nullptr;  // the targets' first rows
  std::ptrdiff_t colorPitch = 0;
  std::uint8_t* depthBits = nullptr;
  std::ptrdiff_t depthPitch = 0;
  int ownedEnd = 0;  // the end of the columns the drawing thread owns (see FusedSpan::room)
  const FusedRowSpan* spans = nullptr;
  int spanCount = 0;
};

struct SpanKernels {
  // out[i] = packed channels of the ramp at pixel i, each clamped to 0..255.
  void (*ramp)(const ColorRamp& ramp, int count, std::uint32_t* out);
  // out[i] = channel-wise a[i] * b[i] / 255 for all four channels.
  void (*modulate)(const std::uint32_t* a, const std::uint32_t* b, int count, std::uint32_t* out);
  // Colour modulated, alpha taken from a: the demo's texture-times-diffuse stage.
  void (*modulateColorSelectAlpha)(const std::uint32_t* a, const std::uint32_t* b, int count, std::uint32_t* out);
  // color[i] = mix of color[i] and fogColor by clamp(start + step * i, 0, 1) (1 keeps the colour).
  void (*fog)(float start, float step, std::uint32_t fogColor, int count, std::uint32_t* color);
  // out[i] = clamp(start + step * i, 0, 1) * scale rounded, at most max.
  void (*depthValues)(float start, float step, float scale, std::uint32_t max, int count, std::uint32_t* out);
  // Perspective-correct coordinates: u[i] = (uw + duw i) / (rhw + drhw i), v likewise.
  void (*perspective)(const float plane[6], int count, float* u, float* v);
  // Bilinear samples of a wrapped texture whose sides are powers of two. A group of 8 pixels whose
  // `live` flags are all zero is skipped and keeps its old values (null `live`: all are live).
  void (*bilinearWrap)(const std::uint32_t* texels, int width, int height, const float* u, const float* v,
                       const std::uint8_t* live, int count, std::uint32_t* out);
  // The colour-key flags of the texels nearest to those samples (keyed carries three bytes of
  // padding behind its last flag).
  void (*nearestKeysWrap)(const std::uint8_t* keyed, int width, int height, const float* u, const float* v, int count,
                          std::uint8_t* keys);
  // color[i] gains specular[i]'s colour channels, each saturating at 255; alpha stays.
  void (*addSpecular)(const std::uint32_t* specular, int count, std::uint32_t* color);
  // pass[i] = incoming[i] <= (row[i] & depthMask) over 16- or 32-bit depth words; true when any passes.
  bool (*depthLessEqual)(const void* row, int bytesPerPixel, std::uint32_t depthMask, const std::uint32_t* incoming,
                         int count, std::uint8_t* pass);
  // Where mask[i] is set, row[i] = (row[i] & keep) | (value[i] & take): 32-bit colour and depth writes.
  void (*writeMasked32)(const std::uint32_t* value, const std::uint8_t* mask, std::uint32_t keep, std::uint32_t take,
                        int count, std::uint32_t* row);
  // Where mask[i] is set, row[i] = depth[i] (at most 0xFFFF).
  void (*writeDepth16)(const std::uint32_t* depth, const std::uint8_t* mask, int count, std::uint16_t* row);
  // color[i] = the shaded texel[i], mask[i] cleared where the alpha test fails. Null in the scalar
  // set: the reference runs every stage on its own, and the fast sets are tested against it.
  void (*shadeModulated)(const ModulatedSpan& span, const std::uint32_t* texel, int count, std::uint32_t* color,
                         std::uint8_t* mask);
  // The span drawn, touching no target word past `room`, and changing none past `count`. Null where
  // the set has no such pass.
  void (*drawFused)(const FusedSpan& span);
  // Every span of `rows` drawn as drawFused draws it (after the key test, where there is one). Null
  // where drawFused is.
  void (*drawFusedRows)(const FusedRows& rows);
};

const SpanKernels& KernelsFor(SimdLevel level);
// The best level this processor runs; kBest asks for it.
SimdLevel BestSimdLevel();
SimdLevel ResolveSimdLevel(SimdLevel wanted);

}  // namespace d3d
