// The application framework: one native window whose frames an application object draws.
#pragma once

#include <array>
#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/platform/clock.hpp"
#include "ui/context.hpp"

namespace sorvel::ui {

struct WindowOptions {
    // The application's name: the window title and the name of the folder that keeps the
    // user-interface state (in the user's roaming application-data folder).
    std::string app_name;
    float width = 800.0f;  // inner size in logical points
    float height = 600.0f;
    float min_width = 0.0f;  // minimum inner size in logical points; 0 means none
    float min_height = 0.0f;
};

// The application object that the framework drives: update every frame, the rest at its times.
class App {
public:
    virtual ~App() = default;

    // Draws one frame with the toolkit (the current ImGui context is the context's).
    virtual void update(Context& context) = 0;
    // Saves the application's own state; called at every auto-save and at exit.
    virtual void save(Context& /*context*/) {}
    // Called once when the window closes, however it closes, after the last save and before the
    // window's and the toolkit's state is written and the object is dropped.
    virtual void on_exit() {}
    virtual std::chrono::seconds auto_save_interval() const { return std::chrono::seconds{30}; }
    // The colour the window is cleared to before each frame: sRGB, 0 to 1, with alpha.
    virtual std::array<float, 4> clear_color() const {
        return {12.0f / 255.0f, 12.0f / 255.0f, 12.0f / 255.0f, 180.0f / 255.0f};
    }
    // Whether the toolkit's window and user-interface state is kept between runs.
    virtual bool persist_ui_state() const { return true; }
    // Sees each frame's input before the toolkit and the update do.
    virtual void raw_input_hook(Context& /*context*/, FrameInput& /*input*/) {}
};

// Builds the application object once the window and its context exist.
using AppCreator = std::function<std::unique_ptr<App>(Context&)>;

// Opens the window, creates the application and runs frames on demand until the window closes
// (by the user, the window manager, a close command, or a request from outside the program: on
// POSIX SIGTERM, SIGINT or SIGHUP unless ignored by whoever started the program, on Windows the
// end of the session; further such requests within a second of the first change nothing, one
// later while closing ends the program at once). Frames come from input (the frame it causes and
// two more, since the toolkit settles hover and popups a frame late), from frame requests and from
// font bakes; an idle window draws nothing. Fails with a text when the window system, the window or
// its OpenGL 3.3 context cannot be made.
[[nodiscard]] std::expected<void, std::string> run(const WindowOptions& options,
                                                   const AppCreator& creator);

// Holds a run's time, for tests. The loop reads `clock` instead of the steady clock; where it would
// wait for the window system until the next wanted frame, it takes the queued events without
// waiting and calls `advance` with the time that frame may be drawn at (none when no frame is
// wanted: the window is idle), for the caller to move `clock` there. `advance` returns false to
// end the run as a closed window does. The window system's events still reach the toolkit but
// ask for no frame, and the display's pointer is never over the window, so that the frames (their
// number, times and content) are the same on every run. Only the frames whose image is read (a
// screenshot) are drawn on the window; the others run the application and the toolkit alone.
struct FrameDriver {
    platform::MonotonicClock clock;
    std::function<bool(std::optional<platform::MonotonicInstant> next_frame)> advance;
};

// run() with its time held by `driver`: the same schedule, on the driver's clock.
[[nodiscard]] std::expected<void, std::string> run(const WindowOptions& options,
                                                   const AppCreator& creator,
                                                   const FrameDriver& driver);

}  // namespace sorvel::ui
