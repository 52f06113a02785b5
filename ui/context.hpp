// The user-interface context handed to the application: the toolkit's (Dear ImGui's) context and
// what the framework adds to it (zoom, frame requests, frame input, window commands, temporary
// data, fonts). Holds no window: tests make one and drive frames by hand.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/font_bank.hpp"
#include "ui/frame_input.hpp"
#include "ui/temp_data.hpp"

struct ImGuiContext;

namespace sorvel::ui {

class Context {
public:
    using Clock = std::chrono::steady_clock;

    // Makes a toolkit context (with no ini file of its own) and makes it the current one.
    Context();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    ImGuiContext* imgui() const { return imgui_; }

    // ---- Time and frames ---------------------------------------------------------------------

    // The time at which the current frame began (the creation time before the first frame).
    Clock::time_point now() const { return now_; }
    // Frames drawn and shown so far.
    std::uint64_t frame_count() const { return frame_count_; }
    // Asks for a frame after `delay` (at once when zero). Of several requests the earliest counts.
    void request_repaint_after(Clock::duration delay);
    void request_repaint() { request_repaint_after(Clock::duration::zero()); }
    // The earliest frame asked for, if any.
    std::optional<Clock::time_point> repaint_deadline() const { return repaint_at_; }

    // ---- Zoom --------------------------------------------------------------------------------

    // The zoom factor: logical points are the monitor's points times this. Applies from the next
    // frame on (and to the first frame when set before it).
    float zoom() const { return zoom_; }
    void set_zoom(float zoom);
    // The monitor's pixels per point (its content scale).
    float native_pixels_per_point() const { return native_ppp_; }
    // Physical pixels per logical point: the monitor's content scale times the zoom.
    float pixels_per_point() const { return native_ppp_ * zoom_; }

    // ---- Input and window commands -----------------------------------------------------------

    const FrameInput& input() const { return input_; }
    // Whether the window has input focus in this frame (an unknown focus counts as false).
    bool focused() const { return input_.focused.value_or(false); }
    // The image of the first screenshot event of this frame, or null.
    const RgbaImage* screenshot() const;
    void send_viewport_command(ViewportCommand command);

    // The window's native handle (an X11 window id, an HWND), for dialogs that belong to it; 0
    // when there is no window (tests).
    std::uintptr_t native_window() const { return native_window_; }
    // Says that a modal dialog held this frame until the user closed it: the window then drops
    // the input that arrived meanwhile and draws again.
    void note_modal_dialog_closed() { modal_dialog_closed_ = true; }

    // ---- Data and fonts ----------------------------------------------------------------------

    TempData& data() { return data_; }
    FontBank& fonts() { return fonts_; }

    // Accessibility reports of widgets: this toolkit has no accessibility bridge, so they are
    // dropped.
    void report_widget(WidgetRole, std::string_view /*label*/, bool /*selected*/ = false) {}

    // ---- For the frame loop (and tests) ------------------------------------------------------

    // Starts a frame at `now` with its input: clears the frame requests that are due.
    void begin_frame(Clock::time_point now, FrameInput input);
    // Counts a frame as drawn and shown.
    void end_frame() { ++frame_count_; }
    void set_now(Clock::time_point now) { now_ = now; }
    void set_native_pixels_per_point(float ppp) { native_ppp_ = ppp; }
    // The commands sent since the last call, in order.
    std::vector<ViewportCommand> take_viewport_commands();
    void set_native_window(std::uintptr_t window) { native_window_ = window; }
    // Whether a modal dialog closed since the last call.
    bool take_modal_dialog_closed() { return std::exchange(modal_dialog_closed_, false); }

private:
    ImGuiContext* imgui_ = nullptr;
    Clock::time_point now_ = Clock::now();
    std::uint64_t frame_count_ = 0;
    std::optional<Clock::time_point> repaint_at_;
    float zoom_ = 1.0f;
    float native_ppp_ = 1.0f;
    FrameInput input_;
    std::vector<ViewportCommand> commands_;
    std::uintptr_t native_window_ = 0;
    bool modal_dialog_closed_ = false;
    TempData data_;
    FontBank fonts_;
};

}  // namespace sorvel::ui
