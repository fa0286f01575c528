// The pixel pipeline of one span, stage after stage, and the per-draw preparation of its state.
#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/d3d/span_flags.h"
#include "platform/d3d/span_stages.h"
#include "platform/d3d/triangle_setup.h"

namespace d3d {
namespace {

bool IsPlainTexture(StageArg arg, bool complement) { return arg == StageArg::kTexture && !complement; }

// Without a texture, an operation that modulates by or selects the texture passes its other
// argument on: an untextured draw keeps its vertex colour and alpha (translucent untextured
// materials stay translucent), and the demo's untextured second stage costs no pass per span.
StageOp WithoutTexture(StageOp op, bool arg1IsTexture, bool arg2IsTexture) {
  bool modulateOrSelect = op == StageOp::kModulate || op == StageOp::kSelectArg1 || op == StageOp::kSelectArg2;
  if (!modulateOrSelect) return op;
  if (arg1IsTexture && op != StageOp::kSelectArg2) return StageOp::kSelectArg2;
  if (arg2IsTexture && op != StageOp::kSelectArg1) return StageOp::kSelectArg1;
  return op;
}

void SimplifyUntextured(StageState& stage) {
  if (stage.texture) return;
  stage.colorOp = WithoutTexture(stage.colorOp, IsPlainTexture(stage.colorArg1, stage.colorArg1Complement),
                                 IsPlainTexture(stage.colorArg2, stage.colorArg2Complement));
  if (stage.alphaOp == StageOp::kDisable) return;
  stage.alphaOp = WithoutTexture(stage.alphaOp, IsPlainTexture(stage.alphaArg1, stage.alphaArg1Complement),
                                 IsPlainTexture(stage.alphaArg2, stage.alphaArg2Complement));
}

bool SelectsCurrent(StageOp op, StageArg arg1, StageArg arg2, bool c1, bool c2) {
  return (op == StageOp::kSelectArg1 && arg1 == StageArg::kCurrent && !c1) ||
         (op == StageOp::kSelectArg2 && arg2 == StageArg::kCurrent && !c2);
}

// A later stage that passes the current colour and alpha through changes nothing.
bool IsPassThrough(const StageState& s, int index) {
  if (index == 0) return false;
  bool color = SelectsCurrent(s.colorOp, s.colorArg1, s.colorArg2, s.colorArg1Complement, s.colorArg2Complement);
  bool alpha = s.alphaOp == StageOp::kDisable ||
               SelectsCurrent(s.alphaOp, s.alphaArg1, s.alphaArg2, s.alphaArg1Complement, s.alphaArg2Complement);
  return color && alpha;
}

// In the first stage the current colour is the diffuse one.
bool IsDiffuse(StageArg arg) { return arg == StageArg::kDiffuse || arg == StageArg::kCurrent; }

bool IsTextureAndDiffuse(const StageState& s) {
  bool plain = !s.colorArg1Complement && !s.colorArg2Complement;
  return plain && ((s.colorArg1 == StageArg::kTexture && IsDiffuse(s.colorArg2)) ||
                   (IsDiffuse(s.colorArg1) && s.colorArg2 == StageArg::kTexture));
}

// The alpha a modulating stage leaves: the texture's (true) or texture times diffuse (false).
bool ModulatedAlpha(const StageState& s, bool& fromTexture) {
  if (s.alphaOp == StageOp::kModulate) {
    fromTexture = false;
    bool sameArgs = s.alphaArg1 == s.colorArg1 && s.alphaArg2 == s.colorArg2;
    return sameArgs && !s.alphaArg1Complement && !s.alphaArg2Complement;
  }
  fromTexture = true;
  if (s.alphaOp == StageOp::kSelectArg1) return s.alphaArg1 == StageArg::kTexture && !s.alphaArg1Complement;
  if (s.alphaOp == StageOp::kSelectArg2) return s.alphaArg2 == StageArg::kTexture && !s.alphaArg2Complement;
  return false;
}

// The alpha test as a lowest passing alpha, where it is one.
bool AlphaMinimum(const PixelState& state, std::uint32_t& minimum) {
  minimum = 0;
  if (!state.alphaTest || state.alphaFunc == Compare::kAlways) return true;
  if (state.alphaFunc == Compare::kGreaterEqual) minimum = state.alphaRef;
  else if (state.alphaFunc == Compare::kGreater && state.alphaRef < 255) minimum = state.alphaRef + 1u;
  else return false;
  return true;
}

// Whether the draw's stages are the single texture-times-diffuse pass the kernels fuse.
void ChooseModulatedPass(DrawContext& context) {
  context.modulated = false;
  if (!context.kernels->shadeModulated || context.activeStages != 1) return;
  const StageState& stage = context.state.stages[0];
  if (!stage.texture || stage.colorOp != StageOp::kModulate || !IsTextureAndDiffuse(stage)) return;
  if (!ModulatedAlpha(stage, context.modulatedAlphaFromTexture)) return;
  context.modulated = AlphaMinimum(context.state, context.modulatedAlphaMin);
}

// Blending one by zero gives the source unchanged (a * 255 / 255 rounds back to a): no blend.
void DropIdentityBlend(PixelState& state) {
  if (state.blend && state.srcBlend == BlendFactor::kOne && state.destBlend == BlendFactor::kZero) state.blend = false;
}

// The colour key only acts through a keyed texture: the first one.
void ChooseKeyStage(DrawContext& context) {
  PixelState& state = context.state;
  context.keyStage = -1;
  context.keysFromKernels = false;
  if (!state.colorKey) return;
  for (int i = 0; i < context.activeStages && context.keyStage < 0; ++i)
    if (state.stages[i].texture && state.stages[i].texture->hasColorKey) context.keyStage = i;
  state.colorKey = context.keyStage >= 0;
  if (!state.colorKey) return;
  const StageState& keyed = state.stages[context.keyStage];
  context.keysFromKernels = FilteredBySpanKernels(keyed) && !keyed.texture->levels[0].keyed.empty();
}

// Whether the draw is the kernels' fused pass (see FusedSpan): a modulating pass over a texture
// the span kernels filter (its key test, if any, theirs too), a 16-bit depth buffer tested
// less-or-equal or not at all, no blending and a 32-bit target.
void ChooseFusedPass(DrawContext& context) {
  const PixelState& state = context.state;
  context.fused = false;
  if (!context.modulated || !context.kernels->drawFused) return;
  if (state.colorKey && (!context.keysFromKernels || context.keyStage != 0)) return;
  if (state.blend || context.color.layout != ColorLayout::kXrgb8888) return;
  if (context.depth.bytesPerPixel != 2 || context.depth.mask != 0xFFFFu) return;
  if (state.depthTest && state.depthFunc != Compare::kLessEqual) return;
  context.fused = FilteredBySpanKernels(state.stages[0]) && !state.stages[0].texture->levels[0].texelPairs.empty();
}

}  // namespace

void PrepareDrawContext(DrawContext& context) {
  if (!context.kernels) context.kernels = &KernelsFor(SimdLevel::kBest);
  PixelState& state = context.state;
  if (context.depth.bytesPerPixel == 0) state.depthTest = state.depthWrite = false;
  context.needsDepthValues = state.depthTest || state.depthWrite;
  context.activeStages = 0;
  for (int i = 0; i < static_cast<int>(state.stages.size()); ++i) {
    StageState& stage = state.stages[i];
    if (stage.colorOp == StageOp::kDisable) break;
    SimplifyUntextured(stage);
    context.activeStages = i + 1;
  }
  while (context.activeStages > 1 && IsPassThrough(state.stages[context.activeStages - 1], context.activeStages - 1))
    --context.activeStages;
  ChooseModulatedPass(context);
  ChooseKeyStage(context);
  DropIdentityBlend(state);
  ChooseFusedPass(context);
}

namespace {

// A colour channel across the span in 16.16 fixed point of 0..255 (rounded: + 0.5).
void Channel(const AttributePlane& p, const SpanPosition& s, std::int32_t& start, std::int32_t& step) {
  constexpr float kScale = 255.0f * 65536.0f;
  start = static_cast<std::int32_t>(std::clamp(p.At(s.relX, s.relY), -2.0f, 2.0f) * kScale) + 32768;
  step = static_cast<std::int32_t>(std::clamp(p.dx, -2.0f, 2.0f) * kScale);
}

void RampSpan(const SpanKernels& k, const AttributePlane* planes, int first, bool withAlpha, const SpanPosition& s,
              std::uint32_t* out) {
  ColorRamp ramp{};
  for (int c = 0; c < 3; ++c) Channel(planes[first + c], s, ramp.start[c + 1], ramp.step[c + 1]);
  if (withAlpha) Channel(planes[first + 3], s, ramp.start[0], ramp.step[0]);
  k.ramp(ramp, s.count, out);
}

}  // namespace

void InterpolateColorsSpan(const DrawContext& c, const TriangleSetup& t, const SpanPosition& s, SpanBuffers& b) {
  RampSpan(*c.kernels, t.planes, kAttrDiffuseR, true, s, b.diffuse);
  if (c.state.specular) RampSpan(*c.kernels, t.planes, kAttrSpecularR, false, s, b.specular);
}

namespace {

const ColorPlanes& ColorPlanesOf(const TriangleSetup& t, ColorPlanes& planes) {
  if (planes.triangle == &t) return planes;
  planes.triangle = &t;
  constexpr int kPlane[8] = {kAttrDiffuseA, kAttrDiffuseR, kAttrDiffuseG, kAttrDiffuseB,
                             -1, kAttrSpecularR, kAttrSpecularG, kAttrSpecularB};
  planes.blackSpecular = true;
  for (int k = 0; k < 8; ++k) {
    AttributePlane p = kPlane[k] < 0 ? AttributePlane{} : t.planes[kPlane[k]];
    planes.at0[k] = p.at0;
    planes.dx[k] = p.dx;
    planes.dy[k] = p.dy;
    std::int32_t ignored;
    Channel(p, SpanPosition{}, ignored, planes.step[k]);
    if (kPlane[k] >= kAttrSpecularR && kPlane[k] <= kAttrSpecularB && (p.at0 != 0.0f || p.dx != 0.0f || p.dy != 0.0f))
      planes.blackSpecular = false;
  }
  return planes;
}

// The eight ramp starts of a span, each exactly as Channel finds it. In vectors where the processor
// has them: the starts then leave in whole vectors, which the copies that read them in vectors can
// take straight from the pending stores (eight separate stores cannot be forwarded to such a read).
void ColorStarts(const ColorPlanes& planes, const SpanPosition& s, std::int32_t* start) {
  constexpr float kScale = 255.0f * 65536.0f;
#if defined(__SSE2__)
  const __m128 relX = _mm_set1_ps(s.relX), relY = _mm_set1_ps(s.relY);
  for (int k = 0; k < 8; k += 4) {
    __m128 v = _mm_add_ps(_mm_add_ps(_mm_load_ps(planes.at0 + k), _mm_mul_ps(_mm_load_ps(planes.dx + k), relX)),
                          _mm_mul_ps(_mm_load_ps(planes.dy + k), relY));
    // std::clamp(v, -2, 2), NaN passing through as there: max(-2, min(2, v)) with v second.
    v = _mm_max_ps(_mm_set1_ps(-2.0f), _mm_min_ps(_mm_set1_ps(2.0f), v));
    __m128i scaled = _mm_add_epi32(_mm_cvttps_epi32(_mm_mul_ps(v, _mm_set1_ps(kScale))), _mm_set1_epi32(32768));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(start + k), scaled);
  }
#else
  for (int k = 0; k < 8; ++k) {
    float v = planes.at0[k] + planes.dx[k] * s.relX + planes.dy[k] * s.relY;
    start[k] = static_cast<std::int32_t>(std::clamp(v, -2.0f, 2.0f) * kScale) + 32768;
  }
#endif
}

// What the modulated pass takes from the triangle and the draw, the same for all its spans: all
// but the starts. Leaves the triangle's colour planes in b.colorPlanes.
void ModulatedTriangle(const DrawContext& c, const TriangleSetup& t, SpanBuffers& b, ModulatedSpan& p) {
  const ColorPlanes& planes = ColorPlanesOf(t, b.colorPlanes);
  for (int k = 0; k < 4; ++k) {
    p.diffuse.step[k] = planes.step[k];
    p.specular.step[k] = planes.step[4 + k];
  }
  p.specular.start[0] = p.specular.step[0] = 0;
  p.specularOn = c.state.specular && !planes.blackSpecular;
  p.fogOn = c.state.fog;
  p.fogStep = t.planes[kAttrFog].dx;
  p.fogColor = c.state.fogColor;
  p.alphaMin = c.modulatedAlphaMin;
  p.alphaFromTexture = c.modulatedAlphaFromTexture;
}

// The modulated pass's ramps, fog and alpha test for the span.
void MakeModulatedSpan(const DrawContext& c, const TriangleSetup& t, const SpanPosition& s, SpanBuffers& b,
                       ModulatedSpan& p) {
  ModulatedTriangle(c, t, b, p);
  std::int32_t start[8];
  ColorStarts(b.colorPlanes, s, start);
  for (int k = 0; k < 4; ++k) p.diffuse.start[k] = start[k];
  for (int k = 1; k < 4; ++k) p.specular.start[k] = start[4 + k];
  p.fogStart = t.planes[kAttrFog].At(s.relX, s.relY);
}

// Colours, the stage, specular, alpha test and fog in the kernels' one pass.
void ShadeModulatedSpan(const DrawContext& c, const TriangleSetup& t, const SpanPosition& s, SpanBuffers& b) {
  ModulatedSpan p;
  MakeModulatedSpan(c, t, s, b, p);
  c.kernels->shadeModulated(p, b.texel[0], s.count, b.color, b.mask);
}

}  // namespace

void ShadeFusedRows(const DrawContext& c, const TriangleSetup& t, const FusedRowSpan* spans, int count, SpanBuffers& b) {
  FusedRows r;
  // The kernels find each span's starts.
  ModulatedTriangle(c, t, b, r.span.shade);
  const ColorPlanes& ramps = b.colorPlanes;  // the triangle's, after ModulatedTriangle
  r.rampAt0 = ramps.at0;
  r.rampDx = ramps.dx;
  r.rampDy = ramps.dy;
  auto copy = [](const AttributePlane& p, float* out) { out[0] = p.at0, out[1] = p.dx, out[2] = p.dy; };
  copy(t.planes[kAttrFog], r.fog);
  copy(t.planes[kAttrZ], r.depth);
  copy(t.planes[kAttrUOverW], r.uOverW);
  copy(t.planes[kAttrVOverW], r.vOverW);
  copy(t.planes[kAttrRhw], r.rhw);
  FusedSpan& f = r.span;
  f.depthStep = r.depth[1];
  f.depthTest = c.state.depthTest;
  f.depthWrite = c.state.depthWrite;
  f.plane[1] = r.uOverW[1];
  f.plane[3] = r.vOverW[1];
  f.plane[5] = r.rhw[1];
  const TextureLevel& level = c.state.stages[0].texture->levels[0];
  f.texels = level.texels.data();
  f.texelPairs = level.texelPairs.data();
  f.width = level.width;
  f.height = level.height;
  r.minX = t.minX;
  r.minY = t.minY;
  r.colorBits = c.color.bits;
  r.colorPitch = c.color.pitch;
  r.depthBits = c.depth.bits;
  r.depthPitch = c.depth.pitch;
  r.ownedEnd = b.ownedEnd;
  // The fused pass is only chosen when its one stage carries the key and the kernels test it.
  if (c.state.colorKey) r.keyed = level.keyed.data();
  r.spans = spans;
  r.spanCount = count;
  c.kernels->drawFusedRows(r);
}

namespace {

// Narrows the span to the pixels from its first to its last unkeyed one, leaving their key flags
// in b.keys and their texture coordinates in b.u and b.v from `first` on: sprites are mostly
// clear, and the clear ends of a row then cost no depth test. False when no pixel is left;
// `trimmed` stays false when the keys are found while sampling instead.
bool TrimToUnkeyed(const DrawContext& c, const TriangleSetup& t, SpanPosition& s, SpanBuffers& b, bool& trimmed,
                   int& first) {
  trimmed = false;
  first = 0;
  if (!c.keysFromKernels) return true;
  NearestKeysSpan(*c.kernels, c.state.stages[c.keyStage].texture->levels[0], t, s, b.keys, b.u, b.v);
  first = FirstClear(b.keys, s.count);
  if (first == s.count) return false;
  int last = LastClear(b.keys, s.count);
  if (first > 0) std::memmove(b.keys, b.keys + first, static_cast<std::size_t>(last - first + 1));
  s.x += first;
  s.relX += static_cast<float>(first);
  s.count = last - first + 1;
  trimmed = true;
  return true;
}

}  // namespace

void ShadeSpan(const DrawContext& c, const TriangleSetup& t, int x, int y, int count, SpanBuffers& b) {
  SpanPosition s;
  s.x = x;
  s.y = y;
  s.count = count;
  s.relX = static_cast<float>(x - t.minX);
  s.relY = static_cast<float>(y - t.minY);
  bool keysKnown = false;
  int first = 0;
  if (!TrimToUnkeyed(c, t, s, b, keysKnown, first)) return;
  if (!DepthTestSpan(c, t, s, b)) return;
  if (keysKnown) {
    if (!ClearKeyed(b.mask, b.keys, s.count)) return;
  }
  // Textures before colours: the first keyed one's key test may leave nothing to colour.
  bool keysApplied = keysKnown;
  for (int i = 0; i < c.activeStages; ++i) {
    const StageState& stage = c.state.stages[i];
    if (!stage.texture) continue;
    bool applyKeys = i == c.keyStage && !keysApplied;
    KnownCoordinates known;
    if (keysKnown && i == c.keyStage) known = {b.u + first, b.v + first};
    SampleTextureSpan(*c.kernels, stage, applyKeys, t, s, b.mask, b.texel[i], known);
    if (applyKeys && !AnySet(b.mask, s.count)) return;
    keysApplied |= applyKeys;
  }
  if (c.modulated) {
    ShadeModulatedSpan(c, t, s, b);
  } else {
    InterpolateColorsSpan(c, t, s, b);
    CombineStagesSpan(c, s, b);
    AlphaTestSpan(c, s, b);
    FogSpan(c, t, s, b);
  }
  WriteColorSpan(c, s, b);
  if (c.state.depthWrite) DepthWriteSpan(c, s, b);
}

}  // namespace d3d
