// The one clock of the program: a 32-bit millisecond tick count that wraps, and a sleep.
// Everything that reads time goes through it, so the capture mode can swap in a virtual clock.
#pragma once

#include <cstdint>

namespace win {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::uint32_t TickCount() = 0;
  virtual void Sleep(std::uint32_t milliseconds) = 0;
};

// Monotonic milliseconds since an arbitrary start, and a real sleep.
Clock& SystemClock();
// Installs the clock every reader uses (nullptr: the system clock); returns the previous one.
Clock* InstallClock(Clock* clock);

std::uint32_t GetTickCount();
void Sleep(std::uint32_t milliseconds);

}  // namespace win
