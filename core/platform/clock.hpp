// A monotonic clock: instants that never go back, for "when did we last look" decisions.
#pragma once

#include <chrono>
#include <functional>

namespace sorvel::platform {

using MonotonicInstant = std::chrono::steady_clock::time_point;

// Where a caller takes "now" from; tests pass a clock they move by hand.
using MonotonicClock = std::function<MonotonicInstant()>;

// The system's monotonic clock (CLOCK_MONOTONIC / QueryPerformanceCounter, through the standard
// library's steady clock).
inline MonotonicInstant monotonic_now() {
    return std::chrono::steady_clock::now();
}

}  // namespace sorvel::platform
