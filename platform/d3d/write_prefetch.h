// Owning cache lines before they are written. The render threads take the frame's work as they
// come for it, so the lines a stage writes (setups, placed vertices) were often last read by the
// other thread, on another core: each store then waits for that core to give its copy up. Asked
// for a little ahead, with the write intent that PREFETCHW carries, the wait overlaps the work
// before the store.
#pragma once

#include <cstddef>
#include <cstdint>

namespace d3d {

// Whether the processor has PREFETCHW; without it the hints below must not be given.
inline bool CanPrefetchForWrite() {
#if defined(__x86_64__) || defined(__i386__)
  return __builtin_cpu_supports("prfchw");
#else
  return true;
#endif
}

// A hint for the line holding `address`. The address is passed as a number and never
// dereferenced: PrefetchBytesForWrite asks from the start of the first line, which may lie before
// the object, and a prefetch never faults.
inline void PrefetchForWrite(std::uintptr_t address) {
#if defined(__x86_64__) || defined(__i386__)
  __asm__ volatile("prefetchw (%0)" : : "r"(address));
#else
  __builtin_prefetch(reinterpret_cast<const void*>(address), 1);
#endif
}

// The hint for every line of the `bytes` bytes from `begin` on.
inline void PrefetchBytesForWrite(const void* begin, std::size_t bytes) {
  const auto first = reinterpret_cast<std::uintptr_t>(begin);
  for (std::uintptr_t line = first & ~std::uintptr_t{63}; line < first + bytes; line += 64) PrefetchForWrite(line);
}

}  // namespace d3d
