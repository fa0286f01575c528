// Scans of a row of a 16-bit z-buffer.
#pragma once

#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace d3d {

// Whether any of `count` stored depths is at least `least` (1 .. 65535). A row that shows mostly
// says so in its first pixels; only a hidden one is read to its end. Inline: the rasterizer asks
// for every row of a sprite, and most answers come after a call's worth of work.
inline bool AnyDepthAtLeast(const std::uint16_t* depth, int count, int least) {
  int i = 0;
#ifdef __SSE2__
  // An unsigned saturating d - (least - 1) is non-zero exactly where d >= least.
  const __m128i below = _mm_set1_epi16(static_cast<short>(least - 1)), zero = _mm_setzero_si128();
  auto over = [&](int at) { return _mm_subs_epu16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(depth + at)), below); };
  for (; i + 32 <= count; i += 32) {
    const __m128i any = _mm_or_si128(_mm_or_si128(over(i), over(i + 8)), _mm_or_si128(over(i + 16), over(i + 24)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(any, zero)) != 0xFFFF) return true;
  }
  for (; i + 8 <= count; i += 8) {
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(over(i), zero)) != 0xFFFF) return true;
  }
#endif
  for (; i < count; ++i) {
    if (depth[i] >= least) return true;
  }
  return false;
}

}  // namespace d3d
