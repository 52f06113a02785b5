// End requests on Windows: the console's Ctrl+C, Ctrl+Break and close events, which the system
// hands to a console control handler on a thread of its own. A process started with Ctrl+C
// ignored (a console's background job) never hands that event to a handler, so it stays ignored.
#include "core/platform/end_requests.hpp"

#include <windows.h>

namespace sorvel::platform {

struct EndRequestWatch::State {
    std::function<void()> on_request;
    MonotonicClock clock;
    EndRequestTimes times;
    HANDLE stopped = nullptr;  // set when the watch ends
};

namespace {

// The watch that the console control handler reports to. The handler takes no context, so this
// is the one place that holds it; it is set only while a watch runs. Handlers hold the lock
// shared while they use the watch, and the watch's end takes it exclusively before freeing it.
std::atomic<EndRequestWatch::State*> watching = nullptr;
SRWLOCK watching_lock = SRWLOCK_INIT;

BOOL WINAPI on_console_event(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
        return FALSE;
    }
    AcquireSRWLockShared(&watching_lock);
    EndRequestWatch::State* state = watching.load();
    const EndRequestAction action =
        state ? state->times.take(state->clock()) : EndRequestAction::end_now;
    if (action == EndRequestAction::close) state->on_request();
    // The system ends the process when the handler returns from a close event: it returns once
    // the watch has ended, or when the system's own time is nearly over.
    if (action != EndRequestAction::end_now && event == CTRL_CLOSE_EVENT) {
        WaitForSingleObject(state->stopped, 4500);
    }
    ReleaseSRWLockShared(&watching_lock);
    // FALSE hands the event to the next handler, the system's, which ends the process.
    return action == EndRequestAction::end_now ? FALSE : TRUE;
}

}  // namespace

OsResult<std::unique_ptr<EndRequestWatch>> EndRequestWatch::start(std::function<void()> on_request,
                                                                  MonotonicClock clock) {
    auto state = std::make_unique<State>();
    state->on_request = std::move(on_request);
    state->clock = std::move(clock);
    state->stopped = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!state->stopped) return std::unexpected(os_error(GetLastError()));
    watching.store(state.get());
    if (!SetConsoleCtrlHandler(on_console_event, TRUE)) {
        const DWORD error = GetLastError();
        watching.store(nullptr);
        CloseHandle(state->stopped);
        return std::unexpected(os_error(error));
    }
    return std::unique_ptr<EndRequestWatch>(new EndRequestWatch(std::move(state)));
}

EndRequestWatch::EndRequestWatch(std::unique_ptr<State> state) : state_(std::move(state)) {}

EndRequestWatch::~EndRequestWatch() {
    // Lets a handler waiting on a close event go first: removing the handler waits for the
    // handlers that are running, so a close handler still waiting would hold the removal until
    // its own limit. A handler that starts after this finds the event set and does not wait.
    SetEvent(state_->stopped);
    SetConsoleCtrlHandler(on_console_event, FALSE);
    // Waits for every handler still running before the state goes.
    AcquireSRWLockExclusive(&watching_lock);
    watching.store(nullptr);
    ReleaseSRWLockExclusive(&watching_lock);
    CloseHandle(state_->stopped);
}

bool EndRequestWatch::requested() const {
    return state_->times.any();
}

}  // namespace sorvel::platform
