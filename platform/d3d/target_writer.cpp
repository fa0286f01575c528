// Blending with the render target and writing of a span, for 5-6-5, 5-5-5 and 32-bit targets.
// Targets without alpha read back as opaque (destination alpha 255).
#include <algorithm>

#include "platform/d3d/span_stages.h"

namespace d3d {
namespace {

// The top bits are copied into the freed low bits, so that the full range is reached: 31 gives 248
// | 7 = 255, and 0 stays 0.
std::uint32_t Expand5(std::uint32_t v) { return (v << 3) | (v >> 2); }
std::uint32_t Expand6(std::uint32_t v) { return (v << 2) | (v >> 4); }

template <ColorLayout kLayout>
struct Pixel;

template <>
struct Pixel<ColorLayout::kRgb565> {
  using Word = std::uint16_t;
  static std::uint32_t Read(Word p) {
    return 0xFF000000u | Expand5(p >> 11) << 16 | Expand6((p >> 5) & 0x3F) << 8 | Expand5(p & 0x1F);
  }
  static Word Write(std::uint32_t c) {
    // Each channel keeps its highest bits and drops the rest without rounding. Since Read puts the
    // stored bits back on top, reading a pixel and writing it again leaves its colour unchanged.
    return static_cast<Word>(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F));
  }
};

template <>
struct Pixel<ColorLayout::kRgb555> {
  using Word = std::uint16_t;
  static std::uint32_t Read(Word p) {
    return 0xFF000000u | Expand5((p >> 10) & 0x1F) << 16 | Expand5((p >> 5) & 0x1F) << 8 | Expand5(p & 0x1F);
  }
  static Word Write(std::uint32_t c) {
    return static_cast<Word>(((c >> 9) & 0x7C00) | ((c >> 6) & 0x03E0) | ((c >> 3) & 0x001F));
  }
};

template <>
struct Pixel<ColorLayout::kXrgb8888> {
  using Word = std::uint32_t;
  static std::uint32_t Read(Word p) { return p | 0xFF000000u; }
  // The unused top byte is stored as zero; Read fills it with 255 again, so what it holds never
  // reaches the blend.
  static Word Write(std::uint32_t c) { return c & 0x00FFFFFFu; }
};

std::uint32_t Broadcast(std::uint32_t a) { return a << 24 | a << 16 | a << 8 | a; }
std::uint32_t Invert(std::uint32_t c) { return ~c; }

// The factor of every pixel as four bytes, one per channel.
void FactorSpan(BlendFactor factor, const std::uint32_t* src, const std::uint32_t* dst, int count, std::uint32_t* out) {
  switch (factor) {
    case BlendFactor::kZero: std::fill(out, out + count, 0u); return;
    case BlendFactor::kOne: std::fill(out, out + count, 0xFFFFFFFFu); return;
    case BlendFactor::kSrcColor: std::copy(src, src + count, out); return;
    case BlendFactor::kInvSrcColor: std::transform(src, src + count, out, Invert); return;
    case BlendFactor::kSrcAlpha:
      for (int i = 0; i < count; ++i) out[i] = Broadcast(src[i] >> 24);
      return;
    case BlendFactor::kInvSrcAlpha:
      for (int i = 0; i < count; ++i) out[i] = Broadcast(255 - (src[i] >> 24));
      return;
    case BlendFactor::kDestAlpha:
      for (int i = 0; i < count; ++i) out[i] = Broadcast(dst[i] >> 24);
      return;
    case BlendFactor::kInvDestAlpha:
      for (int i = 0; i < count; ++i) out[i] = Broadcast(255 - (dst[i] >> 24));
      return;
    case BlendFactor::kDestColor: std::copy(dst, dst + count, out); return;
    case BlendFactor::kInvDestColor: std::transform(dst, dst + count, out, Invert); return;
    case BlendFactor::kSrcAlphaSat:
      for (int i = 0; i < count; ++i) {
        // Read gives every destination alpha as 255, so 255 - 255 = 0 makes this colour factor
        // zero for the targets here; the alpha factor stays at 255.
        std::uint32_t f = std::min(src[i] >> 24, 255 - (dst[i] >> 24));
        out[i] = 0xFF000000u | (Broadcast(f) & 0x00FFFFFFu);
      }
      return;
  }
}

std::uint32_t BlendChannel(std::uint32_t s, std::uint32_t sf, std::uint32_t d, std::uint32_t df, int shift) {
  // The two products may sum to more than a byte, say 200 + 100 = 300, and unclamped the carry
  // would run into the channel above once shifted.
  std::uint32_t v = MulChannel((s >> shift) & 0xFF, (sf >> shift) & 0xFF) + MulChannel((d >> shift) & 0xFF, (df >> shift) & 0xFF);
  return std::min<std::uint32_t>(v, 255) << shift;
}

template <ColorLayout kLayout>
void WriteSpan(const DrawContext& c, const SpanPosition& s, SpanBuffers& b) {
  using P = Pixel<kLayout>;
  // The pitch is applied before the cast and s.x after it, so s.x steps in pixels of this layout.
  auto* row = reinterpret_cast<typename P::Word*>(c.color.bits + static_cast<std::ptrdiff_t>(s.y) * c.color.pitch) + s.x;
  if (c.state.blend) {
    // b.texel holds the factors now: the sampled texels are no longer needed.
    std::uint32_t* dst = b.combined;
    // Masked pixels are read and blended as well; the mask takes effect only at the write below.
    for (int i = 0; i < s.count; ++i) dst[i] = P::Read(row[i]);
    // Both factor spans must be complete before the loop below, which overwrites b.color, the
    // source colour they are made from.
    FactorSpan(c.state.srcBlend, b.color, dst, s.count, b.texel[0]);
    FactorSpan(c.state.destBlend, b.color, dst, s.count, b.texel[1]);
    for (int i = 0; i < s.count; ++i) {
      std::uint32_t sc = b.color[i], sf = b.texel[0][i], dc = dst[i], df = b.texel[1][i];
      b.color[i] = BlendChannel(sc, sf, dc, df, 24) | BlendChannel(sc, sf, dc, df, 16) |
                   BlendChannel(sc, sf, dc, df, 8) | BlendChannel(sc, sf, dc, df, 0);
    }
  }
  if constexpr (kLayout == ColorLayout::kXrgb8888) {
    c.kernels->writeMasked32(b.color, b.mask, 0, 0x00FFFFFFu, s.count, row);
  } else {
    // A zero mask byte leaves the target's pixel as it was.
    for (int i = 0; i < s.count; ++i)
      if (b.mask[i]) row[i] = P::Write(b.color[i]);
  }
}

}  // namespace

void WriteColorSpan(const DrawContext& c, const SpanPosition& s, SpanBuffers& b) {
  // The layout is chosen once per span, which keeps the test out of the pixel loops.
  switch (c.color.layout) {
    case ColorLayout::kRgb565: return WriteSpan<ColorLayout::kRgb565>(c, s, b);
    case ColorLayout::kRgb555: return WriteSpan<ColorLayout::kRgb555>(c, s, b);
    case ColorLayout::kXrgb8888: return WriteSpan<ColorLayout::kXrgb8888>(c, s, b);
  }
}

}  // namespace d3d
