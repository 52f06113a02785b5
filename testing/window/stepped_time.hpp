// Time for window tests: a clock that moves only when the window loop would wait, straight to the
// next wanted frame, so that a run's frames come at exact times and without real waiting.
#pragma once

#include <algorithm>
#include <chrono>
#include <optional>

#include "core/platform/clock.hpp"
#include "ui/app.hpp"

namespace sorvel::test {

class SteppedTime {
public:
    using Instant = platform::MonotonicInstant;

    // An arbitrary start, far from the clock's zero (which code may take for "never").
    Instant now = Instant{} + std::chrono::hours(1);
    Instant start = now;
    // The run ends when its next frame would come later than this.
    std::chrono::nanoseconds limit = std::chrono::seconds(30);
    // How the run ended when the driver ended it: idle (no frame wanted), or at the limit.
    bool ended_idle = false;
    bool ended_at_limit = false;

    // A driver on this time; it refers to this object, which must outlive the run.
    ui::FrameDriver driver() {
        return {[this] { return now; },
                [this](std::optional<Instant> next_frame) {
                    if (!next_frame) {
                        ended_idle = true;
                        return false;
                    }
                    if (*next_frame - start > limit) {
                        ended_at_limit = true;
                        return false;
                    }
                    now = std::max(now, *next_frame);
                    return true;
                }};
    }
};

}  // namespace sorvel::test
