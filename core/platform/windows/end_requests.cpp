// End requests on Windows: the console's Ctrl+C, Ctrl+Break and close events, which the system
// hands to a console control handler on a thread of its own.
#include "core/platform/end_requests.hpp"

#include <windows.h>

#include <atomic>

namespace sorvel::platform {

struct EndRequestWatch::State {
    std::function<void()> on_request;
    std::atomic<int> requests = 0;
    HANDLE stopped = nullptr;  // set when the watch ends
};

namespace {

static_assert(std::atomic<int>::is_always_lock_free);

// The watch that the console control handler reports to. The handler takes no context, so this
// is the one place that holds it; it is set only while a watch runs.
std::atomic<EndRequestWatch::State*> watching = nullptr;

BOOL WINAPI on_console_event(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
        return FALSE;
    }
    EndRequestWatch::State* state = watching.load();
    // FALSE hands the event to the next handler, the system's, which ends the process.
    if (!state || state->requests.fetch_add(1) > 0) return FALSE;
    state->on_request();
    // The system ends the process when the handler returns from a close event: it returns once
    // the watch has ended, or when the system's own time is nearly over.
    if (event == CTRL_CLOSE_EVENT) WaitForSingleObject(state->stopped, 4500);
    return TRUE;
}

}  // namespace

OsResult<std::unique_ptr<EndRequestWatch>> EndRequestWatch::start(
    std::function<void()> on_request) {
    auto state = std::make_unique<State>();
    state->on_request = std::move(on_request);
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
    SetConsoleCtrlHandler(on_console_event, FALSE);
    watching.store(nullptr);
    SetEvent(state_->stopped);
    CloseHandle(state_->stopped);
}

bool EndRequestWatch::requested() const {
    return state_->requests.load() > 0;
}

}  // namespace sorvel::platform
