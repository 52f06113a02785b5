// The dialog attacher: on X11, a thread with an XCB connection of its own that watches the new
// top-level windows and marks the dialog program's as transient for the owner; elsewhere nothing.
// (XCB rather than Xlib: its errors come back as events instead of reaching a process-wide
// handler, so a window that vanishes while it is looked at does no harm.)
#include "ui/dialog_attacher.hpp"

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>
#endif

namespace sorvel::ui {

#ifdef _WIN32

struct DialogAttacher::Watch {};

DialogAttacher::DialogAttacher(std::uintptr_t, std::string) {}

#else

namespace {

// An XCB reply or event, freed when dropped.
template <class T>
struct Freed {
    T* value = nullptr;
    ~Freed() { std::free(value); }
};

}  // namespace

struct DialogAttacher::Watch {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    xcb_window_t owner = 0;
    std::string program_class;
    int wake[2] = {-1, -1};  // written to end the thread
    std::thread thread;

    ~Watch() {
        if (thread.joinable()) {
            const char end = 0;
            (void)::write(wake[1], &end, 1);
            thread.join();
        }
        for (int end : wake) {
            if (end >= 0) ::close(end);
        }
        if (connection) xcb_disconnect(connection);
    }

    void listen(xcb_window_t window, std::uint32_t mask) {
        xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    }

    // Marks the window as transient for the owner when its class names the dialog program.
    void attach_if_dialog(xcb_window_t window) {
        const xcb_get_property_cookie_t asked =
            xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64);
        const Freed<xcb_get_property_reply_t> reply{
            xcb_get_property_reply(connection, asked, nullptr)};
        if (!reply.value) return;  // the window is gone
        const auto* text = static_cast<const char*>(xcb_get_property_value(reply.value));
        const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.value));
        // WM_CLASS holds the instance name, a NUL, the class name and a NUL.
        const std::string instance(text, strnlen(text, length));
        if (instance != program_class) return;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR,
                            XCB_ATOM_WINDOW, 32, 1, &owner);
        xcb_flush(connection);
    }

    void take(const xcb_generic_event_t& event) {
        switch (event.response_type & 0x7f) {
            case XCB_CREATE_NOTIFY: {
                const auto& created = reinterpret_cast<const xcb_create_notify_event_t&>(event);
                if (created.parent != root || created.override_redirect) return;
                listen(created.window, XCB_EVENT_MASK_PROPERTY_CHANGE);
                attach_if_dialog(created.window);
                return;
            }
            case XCB_PROPERTY_NOTIFY: {
                const auto& changed = reinterpret_cast<const xcb_property_notify_event_t&>(event);
                // The class arriving, or the attachment taken away by the program.
                if (changed.atom == XCB_ATOM_WM_CLASS ||
                    (changed.atom == XCB_ATOM_WM_TRANSIENT_FOR &&
                     changed.state == XCB_PROPERTY_DELETE)) {
                    attach_if_dialog(changed.window);
                }
                return;
            }
            default:
                return;  // errors of windows that went away, and everything else
        }
    }

    void run() {
        for (;;) {
            while (xcb_generic_event_t* next = xcb_poll_for_event(connection)) {
                const Freed<xcb_generic_event_t> event{next};
                take(*event.value);
            }
            if (xcb_connection_has_error(connection)) return;
            pollfd waits[2] = {{xcb_get_file_descriptor(connection), POLLIN, 0},
                               {wake[0], POLLIN, 0}};
            if (::poll(waits, 2, -1) < 0 && errno != EINTR) return;
            if (waits[1].revents != 0) return;
        }
    }
};

DialogAttacher::DialogAttacher(std::uintptr_t owner, std::string program_class) {
    if (owner == 0) return;
    auto watch = std::make_unique<Watch>();
    int screen_number = 0;
    watch->connection = xcb_connect(nullptr, &screen_number);
    if (xcb_connection_has_error(watch->connection)) return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(watch->connection));
    for (int i = 0; i < screen_number && screens.rem > 0; ++i) xcb_screen_next(&screens);
    if (screens.rem == 0) return;
    watch->root = screens.data->root;
    watch->owner = static_cast<xcb_window_t>(owner);
    watch->program_class = std::move(program_class);
    if (::pipe2(watch->wake, O_CLOEXEC) != 0) return;
    watch->listen(watch->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    // A round trip: the selection is in place before the dialog program can make its first
    // window.
    const Freed<xcb_get_input_focus_reply_t> synced{xcb_get_input_focus_reply(
        watch->connection, xcb_get_input_focus(watch->connection), nullptr)};
    try {
        watch->thread = std::thread([raw = watch.get()] { raw->run(); });
    } catch (...) {
        return;  // no thread: no attachment
    }
    watch_ = std::move(watch);
}

#endif

DialogAttacher::~DialogAttacher() = default;

}  // namespace sorvel::ui
