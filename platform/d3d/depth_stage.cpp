// Depth test and depth write of a span, for 16-bit and 32-bit (24 + stencil, or 32) depth buffers.
#include <algorithm>
#include <cstring>

#include "platform/d3d/span_stages.h"

namespace d3d {
namespace {

// Factor that turns a depth of 0 to 1 into a stored integer, so that 1.0 lands on the mask itself:
// 0xFFFF gives 65535.0 and 0xFFFFFF gives 16777215.0, both exact in a float.
float DepthScale(std::uint32_t mask) {
  // The largest float below 2^32 keeps a 32-bit mask from overflowing the conversion.
  return mask == 0xFFFFFFFFu ? 4294967040.0f : static_cast<float>(mask);
}

// The new depth is the left operand, so kLess passes the nearer pixel. The comparison is fixed at
// compile time; kAlways has no line of its own and reaches the final return.
template <Compare kCompare>
bool Passes(std::uint32_t incoming, std::uint32_t stored) {
  if constexpr (kCompare == Compare::kNever) return false;
  if constexpr (kCompare == Compare::kLess) return incoming < stored;
  if constexpr (kCompare == Compare::kEqual) return incoming == stored;
  if constexpr (kCompare == Compare::kLessEqual) return incoming <= stored;
  if constexpr (kCompare == Compare::kGreater) return incoming > stored;
  if constexpr (kCompare == Compare::kNotEqual) return incoming != stored;
  if constexpr (kCompare == Compare::kGreaterEqual) return incoming >= stored;
  return true;
}

// Sets b.mask to 1 or 0 for each pixel and returns whether one passed, so a caller can drop a
// wholly hidden span. The stored word is cut to d.mask first: with a mask of 0x00FFFFFF, a stored
// 0x80001234 compares as 0x1234, whatever its stencil.
template <Compare kCompare, typename Word>
bool TestRow(const DepthTarget& d, const SpanPosition& s, SpanBuffers& b) {
  // The pitch is in bytes and is applied before the cast; s.x is added after it and so counts
  // whole words.
  const Word* row = reinterpret_cast<const Word*>(d.bits + static_cast<std::ptrdiff_t>(s.y) * d.pitch) + s.x;
  unsigned any = 0;
  for (int i = 0; i < s.count; ++i) {
    std::uint8_t pass = Passes<kCompare>(b.depth[i], static_cast<std::uint32_t>(row[i]) & d.mask) ? 1 : 0;
    b.mask[i] = pass;
    any |= pass;
  }
  return any != 0;
}

// Picks the comparison once a span, which keeps the choice out of the pixel loop. kAlways leaves
// the switch and shares the last return with values outside the enum.
template <typename Word>
bool TestRowFor(Compare compare, const DepthTarget& d, const SpanPosition& s, SpanBuffers& b) {
  switch (compare) {
    case Compare::kNever: return TestRow<Compare::kNever, Word>(d, s, b);
    case Compare::kLess: return TestRow<Compare::kLess, Word>(d, s, b);
    case Compare::kEqual: return TestRow<Compare::kEqual, Word>(d, s, b);
    case Compare::kLessEqual: return TestRow<Compare::kLessEqual, Word>(d, s, b);
    case Compare::kGreater: return TestRow<Compare::kGreater, Word>(d, s, b);
    case Compare::kNotEqual: return TestRow<Compare::kNotEqual, Word>(d, s, b);
    case Compare::kGreaterEqual: return TestRow<Compare::kGreaterEqual, Word>(d, s, b);
    case Compare::kAlways: break;
  }
  return TestRow<Compare::kAlways, Word>(d, s, b);
}

}  // namespace

// Fills b.depth and then b.mask, the two rows DepthWriteSpan later takes, so it has to run first.
// b.depth is written only under needsDepthValues; a test or write that uses it depends on that
// flag being set.
bool DepthTestSpan(const DrawContext& c, const TriangleSetup& t, const SpanPosition& s, SpanBuffers& b) {
  if (c.needsDepthValues) {
    const AttributePlane& z = t.planes[kAttrZ];
    // The mask caps the value: rounding 1.0 up would spill past a 24-bit mask into the stencil bits.
    c.kernels->depthValues(z.At(s.relX, s.relY), z.dx, DepthScale(c.depth.mask), c.depth.mask, s.count, b.depth);
  }
  // Every pixel passes without the depth buffer being read, so this path also serves a target with
  // no z-buffer.
  if (!c.state.depthTest) {
    std::memset(b.mask, 1, static_cast<std::size_t>(s.count));
    return true;
  }
  // This comparison has its own kernel. The row pointer stays in bytes here, so s.x is scaled by
  // the pixel size.
  if (c.state.depthFunc == Compare::kLessEqual) {
    const std::uint8_t* row = c.depth.bits + static_cast<std::ptrdiff_t>(s.y) * c.depth.pitch;
    return c.kernels->depthLessEqual(row + s.x * c.depth.bytesPerPixel, c.depth.bytesPerPixel, c.depth.mask, b.depth,
                                     s.count, b.mask);
  }
  if (c.depth.bytesPerPixel == 2) return TestRowFor<std::uint16_t>(c.state.depthFunc, c.depth, s, b);
  return TestRowFor<std::uint32_t>(c.state.depthFunc, c.depth, s, b);
}

// A 16-bit word is all depth and needs no bits kept. For a 32-bit word the complement of the mask
// names the bits to keep: 0x00FFFFFF gives 0xFF000000.
void DepthWriteSpan(const DrawContext& c, const SpanPosition& s, const SpanBuffers& b) {
  std::uint8_t* rowBytes = c.depth.bits + static_cast<std::ptrdiff_t>(s.y) * c.depth.pitch;
  if (c.depth.bytesPerPixel == 2) {
    c.kernels->writeDepth16(b.depth, b.mask, s.count, reinterpret_cast<std::uint16_t*>(rowBytes) + s.x);
    return;
  }
  // Keep the bits outside the depth mask (the stencil of a 24 + 8 buffer).
  c.kernels->writeMasked32(b.depth, b.mask, ~c.depth.mask, 0xFFFFFFFFu, s.count,
                           reinterpret_cast<std::uint32_t*>(rowBytes) + s.x);
}

}  // namespace d3d
