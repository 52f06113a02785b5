// Requests from outside the program to end it, taken as requests to close instead: on POSIX the
// signals SIGTERM (`kill`, the end of a desktop session), SIGINT (Ctrl+C) and SIGHUP (a closed
// terminal); on Windows the console's Ctrl+C, Ctrl+Break and close events.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

#include "core/platform/clock.hpp"
#include "core/platform/files.hpp"

namespace sorvel::platform {

// What a request from outside does, by when it arrives.
enum class EndRequestAction {
    close,    // the first: the program closes in its orderly way
    ignore,   // within the first second after the first: the same request again (a session's end
              // sends SIGTERM and SIGHUP at once, a terminal may hang up twice)
    end_now,  // later, while the close still runs: the program ends at once
};

// Requests that arrive within this time of the first one are that one request.
inline constexpr std::chrono::seconds end_request_grace{1};

// The times of the requests, for a watch that may take them on several threads at once.
class EndRequestTimes {
public:
    // Takes a request that arrived at `now`. Lock-free.
    EndRequestAction take(MonotonicInstant now);
    // Whether a request was taken. Lock-free.
    bool any() const { return first_.load() != none; }

private:
    static constexpr std::int64_t none = std::numeric_limits<std::int64_t>::min();
    std::atomic<std::int64_t> first_ = none;  // the first request's time since the clock's epoch
};

class EndRequestWatch {
public:
    // Starts taking the requests. The first one no longer ends the program: it is noted
    // (`requested`) and `on_request` runs on a thread of the watch's own, never inside a signal
    // handler, so it may call anything that is safe from another thread. Further requests within
    // `end_request_grace` of the first change nothing; one after that ends the program at once, as
    // it would have without the watch. `clock` gives the requests' times (tests move it by hand).
    // On POSIX a signal whose action is to be ignored when the watch starts is left alone, so it
    // stays ignored (as `nohup` or a background job of a shell starts a program); the others are
    // blocked in the calling thread and reach the watch's thread instead; threads started later
    // inherit that, so the watch is started before the program starts threads of its own.
    [[nodiscard]] static OsResult<std::unique_ptr<EndRequestWatch>> start(
        std::function<void()> on_request, MonotonicClock clock = monotonic_now);

    // Stops taking the requests: from then on they end the program again. Requests that arrived
    // while the watch was ending are taken as above first.
    ~EndRequestWatch();
    EndRequestWatch(const EndRequestWatch&) = delete;
    EndRequestWatch& operator=(const EndRequestWatch&) = delete;

    // Whether a request arrived since the start. Lock-free; any thread may ask.
    bool requested() const;

    struct State;  // the platform's own

private:
    explicit EndRequestWatch(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace sorvel::platform
