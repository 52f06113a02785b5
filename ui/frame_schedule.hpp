// When the window draws its next frame: frames on demand, from input and from requests, never
// closer together than the shortest frame interval.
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
    // Frames never come faster than this, whatever the display could show.
    static constexpr int max_frames_per_second = 60;

    // The shortest time between two frames: one refresh of a display of `refresh_hz` (unknown
    // when 0 or less), and never less than a sixtieth of a second.
    static Clock::duration frame_interval_for(int refresh_hz) {
        const int rate =
            refresh_hz > 0 ? std::min(refresh_hz, max_frames_per_second) : max_frames_per_second;
        return std::chrono::duration_cast<Clock::duration>(std::chrono::seconds{1}) / rate;
    }
    void set_min_interval(Clock::duration interval) { min_interval_ = interval; }

    // Something arrived from the window system (input, a resize, an expose).
    void input_arrived() { pending_frames_ = std::max(pending_frames_, 1 + frames_after_input); }
    // A frame at `at`; the earliest deadline counts.
    void request_at(Clock::time_point at) {
        if (!deadline_ || at < *deadline_) deadline_ = at;
    }
    void request_now() { pending_frames_ = std::max(pending_frames_, 1); }

    // A frame is due when one is wanted and the shortest interval since the last frame has passed.
    bool due(Clock::time_point now) const {
        const bool wanted = pending_frames_ > 0 || (deadline_ && *deadline_ <= now);
        return wanted && now >= earliest_next_frame();
    }
    // Until when the loop may wait for events: the time the next wanted frame may be drawn; none
    // means until the next event.
    std::optional<Clock::time_point> wait_until() const {
        if (pending_frames_ > 0) return earliest_next_frame();
        if (!deadline_) return std::nullopt;
        const Clock::time_point earliest = earliest_next_frame();
        return deadline_ < earliest ? earliest : deadline_;
    }

    // Consumes what the frame starting at `now` answers.
    void frame_started(Clock::time_point now) {
        if (pending_frames_ > 0) --pending_frames_;
        if (deadline_ && *deadline_ <= now) deadline_.reset();
        last_frame_ = now;
        drawn_before_ = true;
    }

private:
    Clock::time_point earliest_next_frame() const {
        return drawn_before_ ? last_frame_ + min_interval_ : Clock::time_point::min();
    }

    int pending_frames_ = 0;
    std::optional<Clock::time_point> deadline_;
    Clock::time_point last_frame_{};
    bool drawn_before_ = false;
    Clock::duration min_interval_ = frame_interval_for(max_frames_per_second);
};

}  // namespace sorvel::ui
