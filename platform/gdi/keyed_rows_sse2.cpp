// The keyed row kernels built for SSE2, the baseline of x86-64 (see keyed_rows.h).
#include <emmintrin.h>

#include <cstring>

#include "platform/gdi/keyed_rows.h"

namespace gdi::keyed_rows_sse2 {

struct Vector {
  using Type = __m128i;
  static constexpr int kBytes = 16;
  static constexpr unsigned kAllLanes = 0xFFFF;  // Mask of a compare equal in every byte

  static Type Load(const std::uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
  static void Store(std::uint8_t* at, Type v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v); }
  static Type And(Type a, Type b) { return _mm_and_si128(a, b); }
  static unsigned Mask(Type v) { return static_cast<unsigned>(_mm_movemask_epi8(v)); }
  // Lanes set in `take` from a, the others from b.
  static Type Select(Type take, Type a, Type b) { return _mm_or_si128(_mm_and_si128(take, a), _mm_andnot_si128(take, b)); }

  template <int Bytes>
  static Type Broadcast(std::uint32_t value) {
    if constexpr (Bytes == 1) return _mm_set1_epi8(static_cast<char>(value));
    if constexpr (Bytes == 2) return _mm_set1_epi16(static_cast<short>(value));
    if constexpr (Bytes == 4) return _mm_set1_epi32(static_cast<int>(value));
  }
  template <int Bytes>
  static Type Equal(Type a, Type b) {
    if constexpr (Bytes == 1) return _mm_cmpeq_epi8(a, b);
    if constexpr (Bytes == 2) return _mm_cmpeq_epi16(a, b);
    if constexpr (Bytes == 4) return _mm_cmpeq_epi32(a, b);
  }

  // Fewer pixels than a vector holds, as the per-pixel loop does them.
  template <int Bytes>
  static void Rest(std::uint8_t* out, const std::uint8_t* in, int count, std::uint32_t keyMask, std::uint32_t key) {
    for (int i = 0; i < count; ++i, in += Bytes, out += Bytes) {
      std::uint32_t raw = 0;
      std::memcpy(&raw, in, Bytes);
      if ((raw & keyMask) != key) std::memcpy(out, in, Bytes);
    }
  }
};

#include "platform/gdi/keyed_rows_body.inc"

}  // namespace gdi::keyed_rows_sse2
