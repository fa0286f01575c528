// The keyed row kernels built for AVX2 (compile options in CMakeLists.txt; chosen only where the
// processor has it, see keyed_rows.cpp).
#include <immintrin.h>

#include "platform/gdi/keyed_rows.h"

namespace gdi::keyed_rows_avx2 {

struct Vector {
  using Type = __m256i;
  static constexpr int kBytes = 32;
  static constexpr unsigned kAllLanes = 0xFFFFFFFFu;  // Mask of a compare equal in every byte

  static Type Load(const std::uint8_t* at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)); }
  static void Store(std::uint8_t* at, Type v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), v); }
  static Type And(Type a, Type b) { return _mm256_and_si256(a, b); }
  static unsigned Mask(Type v) { return static_cast<unsigned>(_mm256_movemask_epi8(v)); }
  // Lanes set in `take` from a, the others from b.
  static Type Select(Type take, Type a, Type b) { return _mm256_blendv_epi8(b, a, take); }

  template <int Bytes>
  static Type Broadcast(std::uint32_t value) {
    if constexpr (Bytes == 1) return _mm256_set1_epi8(static_cast<char>(value));
    if constexpr (Bytes == 2) return _mm256_set1_epi16(static_cast<short>(value));
    if constexpr (Bytes == 4) return _mm256_set1_epi32(static_cast<int>(value));
  }
  template <int Bytes>
  static Type Equal(Type a, Type b) {
    if constexpr (Bytes == 1) return _mm256_cmpeq_epi8(a, b);
    if constexpr (Bytes == 2) return _mm256_cmpeq_epi16(a, b);
    if constexpr (Bytes == 4) return _mm256_cmpeq_epi32(a, b);
  }

  // Fewer pixels than a vector holds: the SSE2 kernel takes its half block and the last few.
  template <int Bytes>
  static void Rest(std::uint8_t* out, const std::uint8_t* in, int count, std::uint32_t keyMask, std::uint32_t key) {
    keyed_rows_sse2::KernelFor(Bytes)(out, in, count, keyMask, key);
  }
};

#include "platform/gdi/keyed_rows_body.inc"

}  // namespace gdi::keyed_rows_avx2
