// Requests from outside the program to end it, taken as requests to close instead: on POSIX the
// signals SIGTERM (`kill`, the end of a desktop session), SIGINT (Ctrl+C) and SIGHUP (a closed
// terminal); on Windows the console's Ctrl+C, Ctrl+Break and close events.
#pragma once

#include <functional>
#include <memory>

#include "core/platform/files.hpp"

namespace sorvel::platform {

class EndRequestWatch {
public:
    // Starts taking the requests. The first one no longer ends the program: it is noted
    // (`requested`) and `on_request` runs on a thread of the watch's own, never inside a signal
    // handler, so it may call anything that is safe from another thread. A request after one was
    // noted ends the program at once, as it would have without the watch. On POSIX the signals
    // are blocked in the calling thread and reach the watch's thread instead; threads started
    // later inherit that, so the watch is started before the program starts threads of its own.
    [[nodiscard]] static OsResult<std::unique_ptr<EndRequestWatch>> start(
        std::function<void()> on_request);

    // Stops taking the requests: from then on they end the program again.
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
