// When a request to end the program is the same request again and when it ends the program.
#include "core/platform/end_requests.hpp"

namespace sorvel::platform {

static_assert(std::atomic<std::int64_t>::is_always_lock_free);

EndRequestAction EndRequestTimes::take(MonotonicInstant now) {
    const std::int64_t at =
        std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
    std::int64_t first = none;
    if (first_.compare_exchange_strong(first, at)) return EndRequestAction::close;
    return at - first < std::chrono::nanoseconds(end_request_grace).count()
               ? EndRequestAction::ignore
               : EndRequestAction::end_now;
}

}  // namespace sorvel::platform
