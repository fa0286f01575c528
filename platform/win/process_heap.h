// The policy of the program's heap. Its large blocks (surfaces, textures, the z-buffer, sound) are
// touched page by page as they are first filled, and on a virtual machine each page fault costs
// microseconds: backed by huge pages and reused once freed, a heap faults far less often.
#pragma once

namespace win {

// Sets the heap up for a program of large, long-lived blocks; call first thing in main, before
// any thread starts. Only a hint to the allocator and the kernel: nothing fails where either
// does not follow it.
void PrepareProcessHeap();

}  // namespace win
