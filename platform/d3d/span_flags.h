// Word-wise work on a span's byte flags (0 or 1 each): eight pixels per step instead of one. The
// flag arrays are kSpanMax long, so whole words may be read past a span's end; what lies there
// is never taken for a pixel of the span.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace d3d {

constexpr std::uint64_t kEveryFlag = 0x0101010101010101ull;

inline std::uint64_t FlagWord(const std::uint8_t* flags, int at) {
  std::uint64_t word;
  std::memcpy(&word, flags + at, sizeof word);
  return word;
}

// The words' bytes that lie inside `count`, from word `at`.
inline std::uint64_t InsideSpan(int at, int count) {
  int inside = count - at;
  return inside >= 8 ? ~0ull : (1ull << (8 * inside)) - 1;
}

// mask[i] &= !keyed[i] over the span; true when any pixel of the span stays set.
inline bool ClearKeyed(std::uint8_t* mask, const std::uint8_t* keyed, int count) {
  std::uint64_t any = 0;
  for (int at = 0; at < count; at += 8) {
    std::uint64_t word = FlagWord(mask, at) & ~FlagWord(keyed, at) & kEveryFlag;
    std::memcpy(mask + at, &word, sizeof word);
    any |= word & InsideSpan(at, count);
  }
  return any != 0;
}

inline bool AnySet(const std::uint8_t* flags, int count) {
  std::uint64_t any = 0;
  for (int at = 0; at < count; at += 8) any |= FlagWord(flags, at) & InsideSpan(at, count);
  return any != 0;
}

// The first index of the span whose flag is clear, or count.
inline int FirstClear(const std::uint8_t* flags, int count) {
  for (int at = 0; at < count; at += 8) {
    std::uint64_t clear = ~FlagWord(flags, at) & kEveryFlag & InsideSpan(at, count);
    if (clear) return at + std::countr_zero(clear) / 8;
  }
  return count;
}

// The last index of the span whose flag is clear, or -1.
inline int LastClear(const std::uint8_t* flags, int count) {
  for (int at = (count - 1) & ~7; at >= 0; at -= 8) {
    std::uint64_t clear = ~FlagWord(flags, at) & kEveryFlag & InsideSpan(at, count);
    if (clear) return at + 7 - std::countl_zero(clear) / 8;
  }
  return -1;
}

}  // namespace d3d
