// Texture sampling of a span: perspective-correct coordinates, level of detail from the exact
// screen derivatives, point and bilinear filters, point and linear mip filters, wrap, mirror and
// clamp addressing. Bilinear blends use two channels per 32-bit operation (0x00FF00FF lanes).
#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/d3d/keyed_margins.h"
#include "platform/d3d/span_stages.h"

namespace d3d {
namespace {

// Keeps coordinates where an int holds them (and turns NaN into a number).
float SafeCoordinate(float v) {
  constexpr float kLimit = 1.0e7f;
  // NaN fails every comparison, so the negated test catches it and returns -1e7. The result then
  // always fits an int, which the casts below need.
  if (!(v > -kLimit)) return -kLimit;
  return v < kLimit ? v : kLimit;
}

int FloorToInt(float v) {
  float safe = SafeCoordinate(v);
  int i = static_cast<int>(safe);
  // The cast truncates towards zero, so a negative fraction needs one less: -0.25 casts to 0, and
  // 0 > -0.25 brings it to -1. Whole numbers are left alone.
  return i - (static_cast<float>(i) > safe);
}

template <Address kAddress>
[[gnu::always_inline]] inline int AddressTexel(int i, int size) {
  if constexpr (kAddress == Address::kClamp) return std::clamp(i, 0, size - 1);
  if constexpr (kAddress == Address::kMirror) {
    int period = 2 * size;
    // The second modulo lifts negative remainders into 0 .. period - 1. With size 4, index 5 reads
    // texel 8 - 1 - 5 = 2, and index -1 becomes 7, which reads texel 0.
    int m = ((i % period) + period) % period;
    return m < size ? m : period - 1 - m;
  }
  // For a power of two the mask wraps negative indices too: with size 4, -1 & 3 is 3. Other sizes
  // need the double modulo for that.
  if ((size & (size - 1)) == 0) return i & (size - 1);
  return ((i % size) + size) % size;
}

// Blends a towards b by w / 256, where w may be 0 to 256: 0 returns a and 256 returns b exactly. A
// larger w would make 256 - w wrap around.
std::uint32_t Lerp32(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  // A lane's sum is at most 255 * 256 = 65280, which fits its 16 bits, so the lanes do not disturb
  // each other. The other pair below skips the final shift because its results already sit in the
  // high bytes where they belong.
  std::uint32_t rb = ((a & 0x00FF00FFu) * (256 - w) + (b & 0x00FF00FFu) * w) >> 8;
  std::uint32_t ag = ((a >> 8) & 0x00FF00FFu) * (256 - w) + ((b >> 8) & 0x00FF00FFu) * w;
  return (rb & 0x00FF00FFu) | (ag & 0xFF00FF00u);
}

struct Texel {
  std::uint32_t color;
  std::uint8_t keyed;
};

template <Address kU, Address kV>
[[gnu::always_inline]] inline Texel PointSample(const TextureLevel& level, float u, float v) {
  int x = AddressTexel<kU>(FloorToInt(u * static_cast<float>(level.width)), level.width);
  int y = AddressTexel<kV>(FloorToInt(v * static_cast<float>(level.height)), level.height);
  std::size_t index = static_cast<std::size_t>(y) * level.width + x;
  return {level.texels[index], level.keyed.empty() ? std::uint8_t{0} : level.keyed[index]};
}

// Floor for coordinates already made safe: one conversion instead of a library call.
inline int FastFloor(float v) {
  int i = static_cast<int>(v);
  return i - (static_cast<float>(i) > v);
}

// The four texels around (u, v) blended by their 8-bit weights; the nearest of them decides the
// colour key, so keyed texels cut a sharp edge even under the filter.
template <Address kU, Address kV>
[[gnu::always_inline]] inline Texel BilinearSample(const TextureLevel& level, float u, float v) {
  // Texel centres lie at half coordinates, hence the 0.5: with width 4, u = 0.5 gives 1.5, so
  // texels 1 and 2 are blended with weight 128.
  float fu = SafeCoordinate(u * static_cast<float>(level.width) - 0.5f);
  float fv = SafeCoordinate(v * static_cast<float>(level.height) - 0.5f);
  int iu = FastFloor(fu), iv = FastFloor(fv);
  // The weight can reach 256: for a tiny negative fu the floor is -1 and the difference rounds to
  // 1.0. Lerp32 allows for that.
  auto wu = static_cast<std::uint32_t>((fu - static_cast<float>(iu)) * 256.0f);
  auto wv = static_cast<std::uint32_t>((fv - static_cast<float>(iv)) * 256.0f);
  int x0 = AddressTexel<kU>(iu, level.width), x1 = AddressTexel<kU>(iu + 1, level.width);
  int y0 = AddressTexel<kV>(iv, level.height), y1 = AddressTexel<kV>(iv + 1, level.height);
  const std::uint32_t* row0 = level.texels.data() + static_cast<std::size_t>(y0) * level.width;
  const std::uint32_t* row1 = level.texels.data() + static_cast<std::size_t>(y1) * level.width;
  std::uint32_t top = Lerp32(row0[x0], row0[x1], wu), bottom = Lerp32(row1[x0], row1[x1], wu);
  std::uint8_t keyed = 0;
  if (!level.keyed.empty()) {
    int nx = wu >= 128 ? x1 : x0, ny = wv >= 128 ? y1 : y0;
    keyed = level.keyed[static_cast<std::size_t>(ny) * level.width + nx];
  }
  return {Lerp32(top, bottom, wv), keyed};
}

// log2 of a positive float, accurate to a few hundredths: plenty for choosing mip levels.
float FastLog2(float v) {
  auto bits = std::bit_cast<std::uint32_t>(v);
  float exponent = static_cast<float>(static_cast<int>((bits >> 23) & 0xFF) - 127);
  float mantissa = std::bit_cast<float>((bits & 0x007FFFFFu) | 0x3F800000u);  // 1 .. 2
  // The exponent field gives the whole part, and the quadratic is 0 at mantissa 1 and 1 at
  // mantissa 2, so the curve has no jump between powers of two. For 8 the parts are 3 and 0.
  return exponent + (mantissa - 1.0f) * (1.3465557f - 0.3465557f * (mantissa - 1.0f));
}

template <Address kU, Address kV>
Texel FilteredSample(const TextureLevel& level, Filter filter, float u, float v) {
  return filter == Filter::kLinear ? BilinearSample<kU, kV>(level, u, v) : PointSample<kU, kV>(level, u, v);
}

struct Footprint {
  float u, v, lod;
};

template <Address kU, Address kV>
Texel SampleAt(const StageState& stage, const Footprint& f) {
  const auto& levels = stage.texture->levels;
  // A level of detail of 0 or less means the texture is not being shrunk, so the magnification
  // filter applies, to the top level only.
  if (f.lod <= 0) return FilteredSample<kU, kV>(levels[0], stage.magFilter, f.u, f.v);
  int last = static_cast<int>(levels.size()) - 1;
  if (stage.mipMode == MipMode::kNone || last == 0) return FilteredSample<kU, kV>(levels[0], stage.minFilter, f.u, f.v);
  if (stage.mipMode == MipMode::kPoint) {
    // Rounds to the nearest level: 1.4 picks level 1 and 1.5 picks level 2, but never one beyond
    // the last.
    int level = std::min(last, static_cast<int>(f.lod + 0.5f));
    return FilteredSample<kU, kV>(levels[level], stage.minFilter, f.u, f.v);
  }
  // A level of detail of 1.25 blends levels 1 and 2 with weight 64. Beyond the last level, base
  // and next are the same, and the cap of 1.0 keeps the weight within Lerp32's range.
  int base = std::min(last, static_cast<int>(f.lod));
  int next = std::min(last, base + 1);
  Texel a = FilteredSample<kU, kV>(levels[base], stage.minFilter, f.u, f.v);
  Texel b = FilteredSample<kU, kV>(levels[next], stage.minFilter, f.u, f.v);
  auto w = static_cast<std::uint32_t>(std::min(f.lod - static_cast<float>(base), 1.0f) * 256.0f);
  return {Lerp32(a.color, b.color, w), w < 128 ? a.keyed : b.keyed};
}

// Perspective-correct coordinates and the level of detail of every pixel of the span.
void Footprints(const StageState& stage, const TriangleSetup& t, const SpanPosition& s, Footprint* out) {
  const AttributePlane& pu = t.planes[kAttrUOverW];
  const AttributePlane& pv = t.planes[kAttrVOverW];
  const AttributePlane& pw = t.planes[kAttrRhw];
  const TextureLevel& top = stage.texture->levels[0];
  float width = static_cast<float>(top.width), height = static_cast<float>(top.height);
  // The planes are evaluated once at the first pixel and then stepped by dx. Multiplying the step
  // by i rather than adding it up keeps rounding errors from growing along the span.
  float uw = pu.At(s.relX, s.relY), vw = pv.At(s.relX, s.relY), rhw = pw.At(s.relX, s.relY);
  for (int i = 0; i < s.count; ++i) {
    float k = static_cast<float>(i);
    float w = 1.0f / (rhw + pw.dx * k);
    float u = (uw + pu.dx * k) * w, v = (vw + pv.dx * k) * w;
    // d(U/W)/dx = (dU - u dW) * w for U = u / w-plane, exact per pixel.
    float dudx = (pu.dx - u * pw.dx) * w * width, dvdx = (pv.dx - v * pw.dx) * w * height;
    float dudy = (pu.dy - u * pw.dy) * w * width, dvdy = (pv.dy - v * pw.dy) * w * height;
    // The longer of the two screen steps decides. Halving the logarithm of its square saves the
    // root: 4 texels per pixel give 16, whose log2 is 4, so lod is 2.
    float rho2 = std::max(dudx * dudx + dvdx * dvdx, dudy * dudy + dvdy * dvdy);
    float lod = rho2 > 0 ? 0.5f * FastLog2(rho2) : 0.0f;
    out[i] = {u, v, std::isfinite(lod) ? lod : 0.0f};
  }
}

template <Address kU, Address kV>
void SampleSpanWith(const StageState& stage, bool applyKeys, const Footprint* f, int count, std::uint8_t* mask,
                    std::uint32_t* out) {
  for (int i = 0; i < count; ++i) {
    Texel texel = SampleAt<kU, kV>(stage, f[i]);
    out[i] = texel.color;
    // Keyed pixels are removed by clearing their mask byte; the AND never turns on a pixel that
    // was already off.
    if (applyKeys) mask[i] &= static_cast<std::uint8_t>(texel.keyed ^ 1);
  }
}

template <Address kU>
void SampleSpanU(const StageState& stage, bool applyKeys, const Footprint* f, int count, std::uint8_t* mask,
                 std::uint32_t* out) {
  // Together with the switch on addressU in SampleTextureSpan this covers every pairing of the
  // modes, with the choice made outside the pixel loop.
  switch (stage.addressV) {
    case Address::kClamp: return SampleSpanWith<kU, Address::kClamp>(stage, applyKeys, f, count, mask, out);
    case Address::kMirror: return SampleSpanWith<kU, Address::kMirror>(stage, applyKeys, f, count, mask, out);
    case Address::kWrap: break;
  }
  SampleSpanWith<kU, Address::kWrap>(stage, applyKeys, f, count, mask, out);
}

// The common case without a level choice (one level, or no mip filter, and one filter for
// magnification and minification): no derivatives, no logarithm, one filter for every pixel.
template <Filter kFilter, Address kU, Address kV>
void SampleSpanSingleLevel(const StageState& stage, bool applyKeys, const TriangleSetup& t, const SpanPosition& s,
                           std::uint8_t* mask, std::uint32_t* out) {
  const AttributePlane& pu = t.planes[kAttrUOverW];
  const AttributePlane& pv = t.planes[kAttrVOverW];
  const AttributePlane& pw = t.planes[kAttrRhw];
  const TextureLevel& level = stage.texture->levels[0];
  float uw = pu.At(s.relX, s.relY), vw = pv.At(s.relX, s.relY), rhw = pw.At(s.relX, s.relY);
  for (int i = 0; i < s.count; ++i) {
    float k = static_cast<float>(i);
    float w = 1.0f / (rhw + pw.dx * k);
    float u = (uw + pu.dx * k) * w, v = (vw + pv.dx * k) * w;
    Texel texel = kFilter == Filter::kLinear ? BilinearSample<kU, kV>(level, u, v) : PointSample<kU, kV>(level, u, v);
    out[i] = texel.color;
    if (applyKeys) mask[i] &= static_cast<std::uint8_t>(texel.keyed ^ 1);
  }
}

bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// True when the single-level path cannot serve the stage. Differing address modes count as well,
// although they need no derivatives, because SampleSingleLevel is built only for equal modes in
// both directions.
bool NeedsLevelOfDetail(const StageState& stage) {
  bool levels = stage.texture->levels.size() > 1 && stage.mipMode != MipMode::kNone;
  bool mixedAddress = stage.addressU != stage.addressV;
  return levels || stage.magFilter != stage.minFilter || mixedAddress;
}

}  // namespace

// Fills six floats: the value at the span's first pixel and the step per pixel for U/W, V/W and
// 1/W, in the order in which the perspective kernel receives them.
void KernelPlane(const TriangleSetup& t, const SpanPosition& s, float* plane) {
  const AttributePlane& pu = t.planes[kAttrUOverW];
  const AttributePlane& pv = t.planes[kAttrVOverW];
  const AttributePlane& pw = t.planes[kAttrRhw];
  plane[0] = pu.At(s.relX, s.relY);
  plane[1] = pu.dx;
  plane[2] = pv.At(s.relX, s.relY);
  plane[3] = pv.dx;
  plane[4] = pw.At(s.relX, s.relY);
  plane[5] = pw.dx;
}

// The kernels take one level, linear filtering, wrapping both ways and power-of-two sizes;
// everything else stays with the scalar paths.
bool FilteredBySpanKernels(const StageState& stage) {
  if (NeedsLevelOfDetail(stage) || stage.magFilter != Filter::kLinear) return false;
  const TextureLevel& level = stage.texture->levels[0];
  bool wrap = stage.addressU == Address::kWrap && stage.addressV == Address::kWrap;
  return wrap && IsPowerOfTwo(level.width) && IsPowerOfTwo(level.height);
}

namespace {

void KernelCoordinates(const SpanKernels& k, const TriangleSetup& t, const SpanPosition& s, float* u, float* v) {
  float plane[6];
  KernelPlane(t, s, plane);
  k.perspective(plane, s.count, u, v);
}

// Wrapped bilinear sampling of a power-of-two texture, by the span kernels. The key test comes
// first: it needs one flag per pixel, and the filter then skips groups that nothing shows.
bool SampleWithKernels(const SpanKernels& k, const StageState& stage, bool applyKeys, const TriangleSetup& t,
                       const SpanPosition& s, std::uint8_t* mask, std::uint32_t* out, KnownCoordinates known) {
  // Refusing before mask or out is touched lets SampleTextureSpan carry on with the other paths.
  if (!FilteredBySpanKernels(stage)) return false;
  const TextureLevel& level = stage.texture->levels[0];
  alignas(32) float ownU[kSpanMax], ownV[kSpanMax];
  const float *u = known.u, *v = known.v;
  if (!u || !v) {
    KernelCoordinates(k, t, s, ownU, ownV);
    u = ownU;
    v = ownV;
  }
  if (applyKeys && !level.keyed.empty()) {
    alignas(32) std::uint8_t keys[kSpanMax];
    k.nearestKeysWrap(level.keyed.data(), level.width, level.height, u, v, s.count, keys);
    for (int i = 0; i < s.count; ++i) mask[i] &= static_cast<std::uint8_t>(keys[i] ^ 1);
  }
  k.bilinearWrap(level.texels.data(), level.width, level.height, u, v, mask, s.count, out);
  return true;
}

template <Filter kFilter>
void SampleSingleLevel(const StageState& stage, bool applyKeys, const TriangleSetup& t, const SpanPosition& s,
                       std::uint8_t* mask, std::uint32_t* out) {
  // Wrapping in both directions is what nearly every draw uses; the other modes share one path.
  if (stage.addressU == Address::kWrap && stage.addressV == Address::kWrap)
    return SampleSpanSingleLevel<kFilter, Address::kWrap, Address::kWrap>(stage, applyKeys, t, s, mask, out);
  if (stage.addressU == Address::kClamp && stage.addressV == Address::kClamp)
    return SampleSpanSingleLevel<kFilter, Address::kClamp, Address::kClamp>(stage, applyKeys, t, s, mask, out);
  // Only mirroring in both directions is left here, as NeedsLevelOfDetail has sent mixed modes to
  // the general path.
  SampleSpanSingleLevel<kFilter, Address::kMirror, Address::kMirror>(stage, applyKeys, t, s, mask, out);
}

}  // namespace

// Expects a level with a colour key. The coordinates stay in u and v, so they can be passed to
// SampleTextureSpan as `known` instead of being computed again.
void NearestKeysSpan(const SpanKernels& kernels, const TextureLevel& level, const TriangleSetup& t, const SpanPosition& s,
                     std::uint8_t* keys, float* u, float* v) {
  KernelCoordinates(kernels, t, s, u, v);
  kernels.nearestKeysWrap(level.keyed.data(), level.width, level.height, u, v, s.count, keys);
}

int NarrowRowsToUnkeyedTexels(const DrawContext& c, const TriangleSetup& t, SpanPosition* rows, int count) {
  // Without kernel keys the rows pass unchanged; keyStage is looked at only after this test.
  if (!c.keysFromKernels) return count;
  return NarrowRowsToUnkeyedColumns(c.state.stages[c.keyStage].texture->levels[0], t, rows, count);
}

bool NarrowToUnkeyedTexels(const DrawContext& c, const TriangleSetup& t, SpanPosition& row) {
  return NarrowRowsToUnkeyedTexels(c, t, &row, 1) == 1;
}

void SampleTextureSpan(const SpanKernels& kernels, const StageState& stage, bool applyKeys, const TriangleSetup& t,
                       const SpanPosition& s, std::uint8_t* mask, std::uint32_t* out, KnownCoordinates known) {
  // Paths are tried from the narrowest to the most general: the kernels, then one level without
  // derivatives, then per-pixel footprints.
  if (SampleWithKernels(kernels, stage, applyKeys, t, s, mask, out, known)) return;
  if (!NeedsLevelOfDetail(stage)) {
    if (stage.magFilter == Filter::kLinear) return SampleSingleLevel<Filter::kLinear>(stage, applyKeys, t, s, mask, out);
    return SampleSingleLevel<Filter::kPoint>(stage, applyKeys, t, s, mask, out);
  }
  Footprint footprints[kSpanMax];
  Footprints(stage, t, s, footprints);
  switch (stage.addressU) {
    case Address::kClamp: return SampleSpanU<Address::kClamp>(stage, applyKeys, footprints, s.count, mask, out);
    case Address::kMirror: return SampleSpanU<Address::kMirror>(stage, applyKeys, footprints, s.count, mask, out);
    case Address::kWrap: break;
  }
  SampleSpanU<Address::kWrap>(stage, applyKeys, footprints, s.count, mask, out);
}

}  // namespace d3d
