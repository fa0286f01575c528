// Texture stage combining (colour and alpha operations on their arguments), the specular sum,
// the alpha test and vertex fog of a span. Colours are packed 0xAARRGGBB bytes throughout.
#include <algorithm>
#include <cstring>

#include "platform/d3d/span_stages.h"

namespace d3d {
namespace {

// Turns the interpolated colours and fetched texels of a span into its final colours, in arrays
// held by SpanBuffers. CombineStagesSpan runs the active texture stages in order, each reading the
// result of the one before, and leaves the last result in b.color, where the specular colour is
// added if enabled. AlphaTestSpan then reads the alpha of b.color and clears mask entries, and
// FogSpan blends fog into b.color, so both need the combining done first. A stage goes to a
// vectorised kernel when its setup matches a common pattern, otherwise to per-pixel templates
// specialised by operation.
std::uint32_t Channel(std::uint32_t c, int shift) { return (c >> shift) & 0xFF; }

// One channel of an operation; arguments and result are bytes.
template <StageOp kOp>
std::uint32_t Operate(std::uint32_t a1, std::uint32_t a2, std::uint32_t diffuseA, std::uint32_t textureA,
                      std::uint32_t currentA) {
  if constexpr (kOp == StageOp::kSelectArg1) return a1;
  if constexpr (kOp == StageOp::kSelectArg2) return a2;
  if constexpr (kOp == StageOp::kModulate) return MulChannel(a1, a2);
  // The doubling comes after the product and can leave the byte range, so it is capped: a product
  // of 150 gives 300, stored as 255. An uncapped value would spill into the neighbouring channel
  // when packed.
  if constexpr (kOp == StageOp::kModulate2x) return std::min<std::uint32_t>(255, 2 * MulChannel(a1, a2));
  if constexpr (kOp == StageOp::kModulate4x) return std::min<std::uint32_t>(255, 4 * MulChannel(a1, a2));
  if constexpr (kOp == StageOp::kAdd) return std::min<std::uint32_t>(255, a1 + a2);
  // The second argument acts as an offset centred on 128: 200 + 100 gives 172, while 50 + 50 gives
  // -28 and is clamped to 0. The cast to int is what lets the sum go negative.
  if constexpr (kOp == StageOp::kAddSigned)
    return static_cast<std::uint32_t>(std::clamp(static_cast<int>(a1 + a2) - 128, 0, 255));
  // The comparison comes first because the operands are unsigned; 10 - 20 would wrap to a huge
  // value instead of stopping at 0.
  if constexpr (kOp == StageOp::kSubtract) return a1 > a2 ? a1 - a2 : 0;
  // The two weights add up to 255, so diffuse alpha 255 selects a1 and 0 selects a2. The next two
  // operations differ in where the weight comes from.
  if constexpr (kOp == StageOp::kBlendDiffuseAlpha) return MulChannel(a1, diffuseA) + MulChannel(a2, 255 - diffuseA);
  if constexpr (kOp == StageOp::kBlendTextureAlpha) return MulChannel(a1, textureA) + MulChannel(a2, 255 - textureA);
  if constexpr (kOp == StageOp::kBlendCurrentAlpha) return MulChannel(a1, currentA) + MulChannel(a2, 255 - currentA);
  return a1;
}

// Describes one pass, colour or alpha, over a span. The last three arrays supply the blend weights
// and are needed whatever the two arguments are.
struct StageInputs {
  const std::uint32_t* arg1;
  const std::uint32_t* arg2;
  std::uint32_t invert1, invert2;  // 0xFFFFFFFF for a complemented argument
  const std::uint32_t* diffuse;
  const std::uint32_t* texture;
  const std::uint32_t* current;
};

// Colour channels (colour = true) or the alpha channel of every pixel.
template <StageOp kOp, bool kColor>
void OperateSpan(const StageInputs& in, int count, std::uint32_t* out) {
  for (int i = 0; i < count; ++i) {
    // XOR with all ones turns every channel c into 255 - c, and XOR with 0 changes nothing, so
    // complementing needs no branch: 0x80FF0010 becomes 0x7F00FFEF.
    std::uint32_t a1 = in.arg1[i] ^ in.invert1, a2 = in.arg2[i] ^ in.invert2;
    std::uint32_t da = Channel(in.diffuse[i], 24), ta = Channel(in.texture[i], 24), ca = Channel(in.current[i], 24);
    if constexpr (kColor) {
      std::uint32_t r = Operate<kOp>(Channel(a1, 16), Channel(a2, 16), da, ta, ca);
      std::uint32_t g = Operate<kOp>(Channel(a1, 8), Channel(a2, 8), da, ta, ca);
      std::uint32_t b = Operate<kOp>(Channel(a1, 0), Channel(a2, 0), da, ta, ca);
      out[i] = r << 16 | g << 8 | b;  // the alpha pass follows
    } else {
      // Keeps the colour bytes of the first pass and replaces the top byte. The inputs are read
      // again here, so out must not be one of the input arrays.
      out[i] = (out[i] & 0x00FFFFFFu) | Operate<kOp>(Channel(a1, 24), Channel(a2, 24), da, ta, ca) << 24;
    }
  }
}

template <bool kColor>
void OperateSpanFor(StageOp op, const StageInputs& in, int count, std::uint32_t* out) {
  // Picks the specialised loop once per span, so the loop does not test the operation at each
  // pixel. kDisable shares the kSelectArg1 loop; for alpha, CombineStage has by then pointed arg1
  // at the current colours.
  switch (op) {
    case StageOp::kDisable:
    case StageOp::kSelectArg1: return OperateSpan<StageOp::kSelectArg1, kColor>(in, count, out);
    case StageOp::kSelectArg2: return OperateSpan<StageOp::kSelectArg2, kColor>(in, count, out);
    case StageOp::kModulate: return OperateSpan<StageOp::kModulate, kColor>(in, count, out);
    case StageOp::kModulate2x: return OperateSpan<StageOp::kModulate2x, kColor>(in, count, out);
    case StageOp::kModulate4x: return OperateSpan<StageOp::kModulate4x, kColor>(in, count, out);
    case StageOp::kAdd: return OperateSpan<StageOp::kAdd, kColor>(in, count, out);
    case StageOp::kAddSigned: return OperateSpan<StageOp::kAddSigned, kColor>(in, count, out);
    case StageOp::kSubtract: return OperateSpan<StageOp::kSubtract, kColor>(in, count, out);
    case StageOp::kBlendDiffuseAlpha: return OperateSpan<StageOp::kBlendDiffuseAlpha, kColor>(in, count, out);
    case StageOp::kBlendTextureAlpha: return OperateSpan<StageOp::kBlendTextureAlpha, kColor>(in, count, out);
    case StageOp::kBlendCurrentAlpha: return OperateSpan<StageOp::kBlendCurrentAlpha, kColor>(in, count, out);
  }
}

struct ArgumentArrays {
  const std::uint32_t* diffuse;
  const std::uint32_t* current;
  const std::uint32_t* texture;
  // Holds the texture factor only when ReadsFactor is true for the stage; otherwise the scratch
  // array behind it has unspecified contents.
  const std::uint32_t* factor;
  const std::uint32_t* specular;
};

const std::uint32_t* ArgumentArray(StageArg arg, const ArgumentArrays& a) {
  switch (arg) {
    case StageArg::kDiffuse: return a.diffuse;
    case StageArg::kCurrent: return a.current;
    case StageArg::kTexture: return a.texture;
    case StageArg::kTFactor: return a.factor;
    case StageArg::kSpecular: return a.specular;
  }
  return a.current;
}

bool IsPlain(StageArg arg, bool complement, StageArg wanted) { return arg == wanted && !complement; }

// Texture times diffuse (or current), alpha from one of them: the stages nearly every draw uses,
// run by the vectorised kernels.
bool CombineCommonStage(const SpanKernels& k, const StageState& stage, const ArgumentArrays& args, int count,
                        std::uint32_t* result) {
  // Returning false means nothing has been written to result, so the caller can still run the
  // general path.
  if (stage.colorOp != StageOp::kModulate) return false;
  const std::uint32_t* a1 = ArgumentArray(stage.colorArg1, args);
  const std::uint32_t* a2 = ArgumentArray(stage.colorArg2, args);
  if (stage.colorArg1Complement || stage.colorArg2Complement) return false;
  // The alpha arguments must match the colour arguments in the same order. Colour texture *
  // diffuse with alpha diffuse * texture is left to the general path.
  if (stage.alphaOp == StageOp::kModulate && IsPlain(stage.alphaArg1, stage.alphaArg1Complement, stage.colorArg1) &&
      IsPlain(stage.alphaArg2, stage.alphaArg2Complement, stage.colorArg2)) {
    k.modulate(a1, a2, count, result);
    return true;
  }
  // Here alpha is copied from the first colour argument, as with colour texture * diffuse and
  // alpha taken from the texture.
  if (stage.alphaOp == StageOp::kSelectArg1 && IsPlain(stage.alphaArg1, stage.alphaArg1Complement, stage.colorArg1)) {
    k.modulateColorSelectAlpha(a1, a2, count, result);
    return true;
  }
  return false;
}

void CombineStage(const SpanKernels& k, const StageState& stage, const ArgumentArrays& args, int count,
                  std::uint32_t* result) {
  if (CombineCommonStage(k, stage, args, count, result)) return;
  StageInputs color{ArgumentArray(stage.colorArg1, args), ArgumentArray(stage.colorArg2, args),
                    stage.colorArg1Complement ? 0xFFFFFFFFu : 0u, stage.colorArg2Complement ? 0xFFFFFFFFu : 0u,
                    args.diffuse, args.texture, args.current};
  StageInputs alpha{ArgumentArray(stage.alphaArg1, args), ArgumentArray(stage.alphaArg2, args),
                    stage.alphaArg1Complement ? 0xFFFFFFFFu : 0u, stage.alphaArg2Complement ? 0xFFFFFFFFu : 0u,
                    args.diffuse, args.texture, args.current};
  // With the alpha operation disabled, the current alpha passes through.
  if (stage.alphaOp == StageOp::kDisable) alpha.arg1 = args.current, alpha.invert1 = 0;
  // Colour has to run first: it writes whole pixels with alpha 0, and would wipe out an alpha
  // stored earlier.
  OperateSpanFor<true>(stage.colorOp, color, count, result);
  OperateSpanFor<false>(stage.alphaOp, alpha, count, result);
}

void Fill(std::uint32_t* out, std::uint32_t value, int count) { std::fill(out, out + count, value); }

// Looks at the arguments without regard to the operation, so an argument the operation ignores can
// cause an unneeded fill but a needed one is not missed.
bool ReadsFactor(const StageState& s) {
  return s.colorArg1 == StageArg::kTFactor || s.colorArg2 == StageArg::kTFactor || s.alphaArg1 == StageArg::kTFactor ||
         s.alphaArg2 == StageArg::kTFactor;
}

template <Compare kCompare>
void AlphaCompareSpan(const std::uint32_t* color, std::uint32_t ref, int count, std::uint8_t* mask) {
  for (int i = 0; i < count; ++i) {
    std::uint32_t a = color[i] >> 24;
    bool pass = true;
    if constexpr (kCompare == Compare::kNever) pass = false;
    if constexpr (kCompare == Compare::kLess) pass = a < ref;
    if constexpr (kCompare == Compare::kEqual) pass = a == ref;
    if constexpr (kCompare == Compare::kLessEqual) pass = a <= ref;
    if constexpr (kCompare == Compare::kGreater) pass = a > ref;
    if constexpr (kCompare == Compare::kNotEqual) pass = a != ref;
    if constexpr (kCompare == Compare::kGreaterEqual) pass = a >= ref;
    // ANDing keeps pixels rejected by earlier tests rejected. With ref 128 and kGreaterEqual,
    // alpha 127 clears the entry and alpha 128 leaves it as it was.
    mask[i] &= static_cast<std::uint8_t>(pass);
  }
}

}  // namespace

void CombineStagesSpan(const DrawContext& c, const SpanPosition& s, SpanBuffers& b) {
  const std::size_t bytes = sizeof(std::uint32_t) * static_cast<std::size_t>(s.count);
  // With no stage the loop below does not run, so the diffuse colours are copied to where the
  // later steps expect the result.
  if (c.activeStages == 0) std::memcpy(b.color, b.diffuse, bytes);
  // Stage results alternate between two arrays, chosen so that the last lands in b.color: a stage
  // reads `current` and the texels until it is done, so it never writes the array it reads.
  const std::uint32_t* current = b.diffuse;
  for (int i = 0; i < c.activeStages; ++i) {
    const StageState& stage = c.state.stages[i];
    // A stage with no texture reads opaque white, so its texture argument has defined contents.
    if (!stage.texture) Fill(b.texel[i], 0xFFFFFFFFu, s.count);
    if (ReadsFactor(stage)) Fill(b.scratch, c.state.textureFactor, s.count);
    // Counts back from the last stage: with three stages the targets are color, combined, color;
    // with two they are combined, color.
    std::uint32_t* result = (c.activeStages - 1 - i) % 2 == 0 ? b.color : b.combined;
    ArgumentArrays args{b.diffuse, current, b.texel[i], b.scratch, b.specular};
    CombineStage(*c.kernels, stage, args, s.count, result);
    current = result;
  }
  // Added once, after the last stage, and into b.color, which the alternation above guarantees
  // holds the final result.
  if (c.state.specular) c.kernels->addSpecular(b.specular, s.count, b.color);
}

void AlphaTestSpan(const DrawContext& c, const SpanPosition& s, SpanBuffers& b) {
  if (!c.state.alphaTest) return;
  std::uint32_t ref = c.state.alphaRef;
  switch (c.state.alphaFunc) {
    case Compare::kNever: return AlphaCompareSpan<Compare::kNever>(b.color, ref, s.count, b.mask);
    case Compare::kLess: return AlphaCompareSpan<Compare::kLess>(b.color, ref, s.count, b.mask);
    case Compare::kEqual: return AlphaCompareSpan<Compare::kEqual>(b.color, ref, s.count, b.mask);
    case Compare::kLessEqual: return AlphaCompareSpan<Compare::kLessEqual>(b.color, ref, s.count, b.mask);
    case Compare::kGreater: return AlphaCompareSpan<Compare::kGreater>(b.color, ref, s.count, b.mask);
    case Compare::kNotEqual: return AlphaCompareSpan<Compare::kNotEqual>(b.color, ref, s.count, b.mask);
    case Compare::kGreaterEqual: return AlphaCompareSpan<Compare::kGreaterEqual>(b.color, ref, s.count, b.mask);
    // A test that passes everything has nothing to clear, so the mask is left untouched.
    case Compare::kAlways: return;
  }
}

void FogSpan(const DrawContext& c, const TriangleSetup& t, const SpanPosition& s, SpanBuffers& b) {
  if (!c.state.fog) return;
  const AttributePlane& fog = t.planes[kAttrFog];
  // The kernel gets the fog value at the span's position and its change per pixel in x, from which
  // it can step along the span without evaluating the plane at each pixel.
  c.kernels->fog(fog.At(s.relX, s.relY), fog.dx, c.state.fogColor, s.count, b.color);
}

}  // namespace d3d
