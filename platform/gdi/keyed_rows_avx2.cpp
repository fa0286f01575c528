// The keyed row kernels built for AVX2 (compile options in CMakeLists.txt; chosen only where the
// processor has it, see keyed_rows.cpp). The last half vector of a row goes through Vector128.
#include <immintrin.h>

#include <cstring>
#include <type_traits>

#include "platform/gdi/keyed_rows.h"

namespace gdi::keyed_rows_avx2 {
namespace {
#include "platform/gdi/keyed_rows_body.inc"

struct Vector256 {
  using Type = __m256i;
  using Narrower = Vector128;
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
};

}  // namespace

KeyedRowKernel KernelFor(int bytesPerPixel) { return KernelOf<Vector256>(bytesPerPixel); }

}  // namespace gdi::keyed_rows_avx2
