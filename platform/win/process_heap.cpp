// The heap policy (see process_heap.h), for the GNU C library's allocator on Linux.
#include "platform/win/process_heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace win {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Room the heap takes whenever it grows: more than the demo ever holds at once.
constexpr std::size_t kReserve = std::size_t{96} << 20;

std::uintptr_t AlignUp(std::uintptr_t p) { return (p + kHugePage - 1) & ~(kHugePage - 1); }
std::uintptr_t AlignDown(std::uintptr_t p) { return p & ~(kHugePage - 1); }

}  // namespace

void PrepareProcessHeap() {
  // One heap for every thread: the others allocate little, and a heap of their own would miss
  // the advice below.
  mallopt(M_ARENA_MAX, 1);
  // Large blocks from the heap rather than a fresh mapping each, kept when freed: the next one
  // reuses memory that is already faulted in.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);  // the largest the library takes
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  mallopt(M_TOP_PAD, static_cast<int>(kReserve));
  // A block larger than what is left at the heap's top makes it grow by its reserve now; then the
  // free room from that block up to the new top is asked to be backed by huge pages.
  void* grown = std::malloc(kHugePage);
  if (!grown) return;
  const auto from = reinterpret_cast<std::uintptr_t>(grown);
  std::free(grown);
  const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0));
  // Only where the block came from that heap (an allocator of a sanitizer, say, has its own).
  if (from > top || top - from > kReserve + 2 * kHugePage) return;
  const std::uintptr_t begin = AlignUp(from), end = AlignDown(top);
  if (begin < end) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace win
