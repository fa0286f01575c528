// The processor check of write_prefetch.h.
#include "platform/d3d/write_prefetch.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace d3d {

bool CanPrefetchForWrite() {
#if defined(__x86_64__) || defined(__i386__)
  // Extended leaf 0x80000001, ECX bit 8: PREFETCHW (AMD's 3DNowPrefetch, Intel's PRFCHW).
  static const bool supported = [] {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(0x80000001u, &eax, &ebx, &ecx, &edx) && (ecx & (1u << 8)) != 0;
  }();
  return supported;
#else
  return true;
#endif
}

}  // namespace d3d
