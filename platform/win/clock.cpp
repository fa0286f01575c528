// System clock over std::chrono::steady_clock; the installed clock is what GetTickCount reads.
#include "platform/win/clock.h"

#include <chrono>
#include <thread>
#include <utility>

namespace win {
namespace {

// Gives the program a single replaceable time source. GetTickCount and Sleep go to the installed
// clock, or to the steady-clock default while none is installed, so a swap takes effect from the
// next call.
class SteadyClock final : public Clock {
 public:
  std::uint32_t TickCount() override {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits, so the count returns to 0 after 4294967295 ms, about 49.7
    // days.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
  }
  void Sleep(std::uint32_t milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
};

Clock* installed = nullptr;

}  // namespace

Clock& SystemClock() {
  static SteadyClock clock;
  return clock;
}

Clock* InstallClock(Clock* clock) { return std::exchange(installed, clock); }

std::uint32_t GetTickCount() { return (installed ? *installed : SystemClock()).TickCount(); }

void Sleep(std::uint32_t milliseconds) { (installed ? *installed : SystemClock()).Sleep(milliseconds); }

}  // namespace win
