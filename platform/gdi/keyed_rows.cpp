// SSE2 keyed row kernels (the baseline of x86-64, so no run-time check). The copies are bound by
// memory, not arithmetic, so wider vectors would gain little; what pays is touching the target
// only where it changes: blocks wholly keyed are skipped, blocks wholly opaque are stored
// without reading the target, and only mixed blocks are blended.
#include "platform/gdi/keyed_rows.h"

#include <emmintrin.h>

#include <cstring>

namespace gdi {
namespace {

constexpr int kVectorBytes = 16;
constexpr int kAllLanes = 0xFFFF;  // _mm_movemask_epi8 of a block whose every byte compared equal

template <int Bytes>
__m128i Broadcast(std::uint32_t value) {
  if constexpr (Bytes == 1) return _mm_set1_epi8(static_cast<char>(value));
  if constexpr (Bytes == 2) return _mm_set1_epi16(static_cast<short>(value));
  if constexpr (Bytes == 4) return _mm_set1_epi32(static_cast<int>(value));
}

// All ones in every pixel lane where a equals b.
template <int Bytes>
__m128i LanesEqual(__m128i a, __m128i b) {
  if constexpr (Bytes == 1) return _mm_cmpeq_epi8(a, b);
  if constexpr (Bytes == 2) return _mm_cmpeq_epi16(a, b);
  if constexpr (Bytes == 4) return _mm_cmpeq_epi32(a, b);
}

// The pixels after the last whole block, as the per-pixel loop does them.
template <int Bytes>
void CopyKeyedTail(std::uint8_t* out, const std::uint8_t* in, int count, std::uint32_t keyMask, std::uint32_t key) {
  for (int i = 0; i < count; ++i, in += Bytes, out += Bytes) {
    std::uint32_t raw = 0;
    std::memcpy(&raw, in, Bytes);
    if ((raw & keyMask) != key) std::memcpy(out, in, Bytes);
  }
}

// One block of source pixels over the target, given its comparison with the key.
inline void StoreBlock(std::uint8_t* out, __m128i source, __m128i keyed, int keyedBytes) {
  auto* block = reinterpret_cast<__m128i*>(out);
  if (keyedBytes == kAllLanes) return;
  if (keyedBytes == 0) return _mm_storeu_si128(block, source);
  const __m128i target = _mm_loadu_si128(block);
  _mm_storeu_si128(block, _mm_or_si128(_mm_and_si128(keyed, target), _mm_andnot_si128(keyed, source)));
}

// Two blocks a step: the painted frame is mostly long runs of one kind, which this decides with
// one test for both.
template <int Bytes>
void CopyKeyedRow(std::uint8_t* out, const std::uint8_t* in, int count, std::uint32_t keyMask, std::uint32_t key) {
  constexpr int kLanes = kVectorBytes / Bytes;
  const __m128i mask = Broadcast<Bytes>(keyMask), value = Broadcast<Bytes>(key);
  const auto keyedLanes = [&](__m128i source) { return LanesEqual<Bytes>(_mm_and_si128(source, mask), value); };
  int done = 0;
  for (; done + 2 * kLanes <= count; done += 2 * kLanes, in += 2 * kVectorBytes, out += 2 * kVectorBytes) {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + kVectorBytes));
    const __m128i firstKeyed = keyedLanes(first), secondKeyed = keyedLanes(second);
    const int firstBytes = _mm_movemask_epi8(firstKeyed), secondBytes = _mm_movemask_epi8(secondKeyed);
    if ((firstBytes & secondBytes) == kAllLanes) continue;
    StoreBlock(out, first, firstKeyed, firstBytes);
    StoreBlock(out + kVectorBytes, second, secondKeyed, secondBytes);
  }
  if (done + kLanes <= count) {
    const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i keyed = keyedLanes(source);
    StoreBlock(out, source, keyed, _mm_movemask_epi8(keyed));
    done += kLanes, in += kVectorBytes, out += kVectorBytes;
  }
  CopyKeyedTail<Bytes>(out, in, count - done, keyMask, key);
}

}  // namespace

KeyedRowKernel FindKeyedRowKernel(int bytesPerPixel, std::uint32_t keyMask) {
  switch (bytesPerPixel) {
    case 1: return keyMask <= 0xFFu ? CopyKeyedRow<1> : nullptr;
    case 2: return keyMask <= 0xFFFFu ? CopyKeyedRow<2> : nullptr;
    case 4: return CopyKeyedRow<4>;
    default: return nullptr;
  }
}

}  // namespace gdi
