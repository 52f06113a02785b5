// The session's end on Windows: the window procedure that GLFW installed is subclassed, and the
// session's messages are answered in front of it.
#include "ui/session_end.hpp"

#include <utility>

#ifdef _WIN32
#include <windows.h>
#endif

namespace sorvel::ui {

#ifdef _WIN32

namespace {

// The property of the window that leads from its handle to its hook.
constexpr wchar_t hook_property[] = L"sorvel.session-end";

struct HookedWindow {
    WNDPROC previous = nullptr;
    const std::function<void()>* on_end = nullptr;
};

LRESULT CALLBACK session_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    const auto* hooked = static_cast<const HookedWindow*>(GetPropW(window, hook_property));
    if (!hooked) return DefWindowProcW(window, message, wparam, lparam);
    if (message == WM_QUERYENDSESSION) return TRUE;
    // wparam is FALSE when the session goes on after all.
    if (message == WM_ENDSESSION) {
        if (wparam) (*hooked->on_end)();
        return 0;
    }
    return CallWindowProcW(hooked->previous, window, message, wparam, lparam);
}

}  // namespace

SessionEndHook::SessionEndHook(std::uintptr_t native_window, std::function<void()> on_end)
    : window_(native_window), on_end_(std::move(on_end)) {
    HWND window = reinterpret_cast<HWND>(window_);
    if (!window) return;
    auto* hooked = new HookedWindow{nullptr, &on_end_};
    if (!SetPropW(window, hook_property, hooked)) {
        delete hooked;
        return;
    }
    previous_procedure_ =
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(session_procedure));
    hooked->previous = reinterpret_cast<WNDPROC>(previous_procedure_);
    if (!hooked->previous) {
        RemovePropW(window, hook_property);
        delete hooked;
    }
}

SessionEndHook::~SessionEndHook() {
    HWND window = reinterpret_cast<HWND>(window_);
    if (!window || !previous_procedure_) return;
    SetWindowLongPtrW(window, GWLP_WNDPROC, previous_procedure_);
    delete static_cast<HookedWindow*>(RemovePropW(window, hook_property));
}

#else

SessionEndHook::SessionEndHook(std::uintptr_t native_window, std::function<void()> on_end)
    : window_(native_window), on_end_(std::move(on_end)) {}

SessionEndHook::~SessionEndHook() = default;

#endif

}  // namespace sorvel::ui
