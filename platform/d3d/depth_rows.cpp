// Scans of a z-buffer row (see depth_rows.h).
#include "platform/d3d/depth_rows.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace d3d {

bool AnyDepthAtLeast(const std::uint16_t* depth, int count, int least) {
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
