// When the window draws its next frame: frames on demand, from input and from requests.
#pragma once

#include <algorithm>
#include <chrono>
#include <optional>

namespace sorvel::ui {

class FrameSchedule {
public:
    using Clock = std::chrono::steady_clock;

    // An input event is answered by its own frame and this many more: the toolkit settles hover
    // and popups a frame late.
    static constexpr int frames_after_input = 2;

    // Something arrived from the window system (input, a resize, an expose).
    void input_arrived() { pending_frames_ = std::max(pending_frames_, 1 + frames_after_input); }
    // A frame at `at`; the earliest deadline counts.
    void request_at(Clock::time_point at) {
        if (!deadline_ || at < *deadline_) deadline_ = at;
    }
    void request_now() { pending_frames_ = std::max(pending_frames_, 1); }

    bool due(Clock::time_point now) const {
        return pending_frames_ > 0 || (deadline_ && *deadline_ <= now);
    }
    // Until when the loop may wait for events; none means until the next event.
    std::optional<Clock::time_point> wait_until() const { return deadline_; }

    // Consumes what the frame starting at `now` answers.
    void frame_started(Clock::time_point now) {
        if (pending_frames_ > 0) --pending_frames_;
        if (deadline_ && *deadline_ <= now) deadline_.reset();
    }

private:
    int pending_frames_ = 0;
    std::optional<Clock::time_point> deadline_;
};

}  // namespace sorvel::ui
