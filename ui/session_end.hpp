// The end of the user's session on Windows (log-off, shutdown), which reaches a window as
// messages to its window procedure rather than as a close.
#pragma once

#include <cstdint>
#include <functional>

namespace sorvel::ui {

// While it lives, the window (its HWND) agrees to the session's end, and once the system has
// ended the session (WM_ENDSESSION) `on_end` runs on the window's thread before the message is
// answered, since the system may end the program right after. Elsewhere it does nothing: there
// the session's end arrives as a signal (platform::EndRequestWatch).
class SessionEndHook {
public:
    SessionEndHook(std::uintptr_t native_window, std::function<void()> on_end);
    ~SessionEndHook();
    SessionEndHook(const SessionEndHook&) = delete;
    SessionEndHook& operator=(const SessionEndHook&) = delete;

private:
    std::uintptr_t window_ = 0;
    std::function<void()> on_end_;
    std::intptr_t previous_procedure_ = 0;  // the window procedure it stands in front of
};

}  // namespace sorvel::ui
