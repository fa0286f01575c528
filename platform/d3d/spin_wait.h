// Waiting by polling, for the render threads: between the jobs and draws of a frame the gaps are
// shorter than putting a thread to sleep and waking it costs.
#pragma once

#include <chrono>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace d3d {

// How long a thread polls before it gives up: longer than the gap between two draws of a frame,
// short enough that an idle device gives the processor back at once.
constexpr auto kSpinTime = std::chrono::microseconds(200);

inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#endif
}

// Polls `done` for kSpinTime; true when it became true.
// Between rounds the thread yields, so that on a busy machine the thread it waits for gets the
// processor instead of the poller.
template <typename Done>
bool SpinUntil(Done done) {
  auto deadline = std::chrono::steady_clock::now() + kSpinTime;
  for (;;) {
    for (int i = 0; i < 32; ++i) {
      if (done()) return true;
      Relax();
    }
    if (std::chrono::steady_clock::now() > deadline) return done();
    std::this_thread::yield();
  }
}

}  // namespace d3d
