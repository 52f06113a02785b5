// The framework's window: GLFW for the window and input, OpenGL 3.3 for drawing, Dear ImGui's
// GLFW and OpenGL 3 back ends in between, frames drawn on demand. The only code that touches
// GLFW or OpenGL.
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cstring>
#include <iterator>

#include "core/platform/end_requests.hpp"
#include "core/storage/file_io.hpp"
#include "ui/app.hpp"
#include "ui/frame_schedule.hpp"
#include "ui/pixel_draw_data.hpp"
#include "ui/session_end.hpp"
#include "ui/ui_state_file.hpp"

// GLFW's native-handle calls, declared here rather than through glfw3native.h, which would bring
// the window system's headers (and their macros) with it. The X11 Window is an unsigned long; the
// HWND a pointer.
extern "C" {
#ifdef _WIN32
void* glfwGetWin32Window(GLFWwindow* window);
#else
unsigned long glfwGetX11Window(GLFWwindow* window);
#endif
}

namespace sorvel::ui {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint64_t ui_state_limit = 1'048'576;

// The text of GLFW's last error, or a general one.
std::string glfw_error_text(std::string_view fallback) {
    const char* description = nullptr;
    glfwGetError(&description);
    return description && *description ? std::string(description) : std::string(fallback);
}

// GLFW is initialised for the lifetime of one run.
struct GlfwSession {
    bool ok = glfwInit() == GLFW_TRUE;
    ~GlfwSession() {
        if (ok) glfwTerminate();
    }
};

struct WindowHandle {
    GLFWwindow* window = nullptr;
    ~WindowHandle() {
        if (window) glfwDestroyWindow(window);
    }
};

// Remembers that the window system delivered something since the last look.
struct EventFlag {
    bool arrived = false;
};

void mark(GLFWwindow* window) {
    static_cast<EventFlag*>(glfwGetWindowUserPointer(window))->arrived = true;
}

// Installed before the toolkit's back end, which chains its own callbacks to these.
void install_event_callbacks(GLFWwindow* window) {
    glfwSetKeyCallback(window, [](GLFWwindow* w, int, int, int, int) { mark(w); });
    glfwSetCharCallback(window, [](GLFWwindow* w, unsigned int) { mark(w); });
    glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int, int, int) { mark(w); });
    glfwSetScrollCallback(window, [](GLFWwindow* w, double, double) { mark(w); });
    glfwSetCursorPosCallback(window, [](GLFWwindow* w, double, double) { mark(w); });
    glfwSetCursorEnterCallback(window, [](GLFWwindow* w, int) { mark(w); });
    glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int) { mark(w); });
    glfwSetFramebufferSizeCallback(window, [](GLFWwindow* w, int, int) { mark(w); });
    glfwSetWindowRefreshCallback(window, [](GLFWwindow* w) { mark(w); });
    glfwSetWindowContentScaleCallback(window, [](GLFWwindow* w, float, float) { mark(w); });
    glfwSetWindowIconifyCallback(window, [](GLFWwindow* w, int) { mark(w); });
}

// The window's native handle for the dialogs that belong to it: its HWND, or its X11 window id.
std::uintptr_t native_handle(GLFWwindow* window) {
#ifdef _WIN32
    return reinterpret_cast<std::uintptr_t>(glfwGetWin32Window(window));
#else
    return static_cast<std::uintptr_t>(glfwGetX11Window(window));
#endif
}

// Takes the window system's queued events with the input callbacks (the toolkit's back end's)
// taken away, so that keys, clicks and scrolls made while the thread was held by a modal dialog
// are dropped instead of acting once it has closed. Pointer moves, focus and redraw requests still
// arrive.
void drop_queued_input(GLFWwindow* window) {
    const GLFWkeyfun key = glfwSetKeyCallback(window, nullptr);
    const GLFWcharfun character = glfwSetCharCallback(window, nullptr);
    const GLFWmousebuttonfun button = glfwSetMouseButtonCallback(window, nullptr);
    const GLFWscrollfun scroll = glfwSetScrollCallback(window, nullptr);
    glfwPollEvents();
    glfwSetKeyCallback(window, key);
    glfwSetCharCallback(window, character);
    glfwSetMouseButtonCallback(window, button);
    glfwSetScrollCallback(window, scroll);
}

// The refresh rate of the display the window opens on (the primary one); 0 when unknown.
int display_refresh_rate() {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    return mode ? mode->refreshRate : 0;
}

float content_scale(GLFWwindow* window) {
    float x = 1.0f, y = 1.0f;
    glfwGetWindowContentScale(window, &x, &y);
    return x > 0.0f ? x : 1.0f;
}

// After the back end's new-frame step: the toolkit works in logical points, so display size and
// mouse position go from window coordinates to points and the framebuffer scale to pixels per
// point.
void apply_pixels_per_point(ImGuiIO& io, float pixels_per_point) {
    const float backend_scale =
        io.DisplayFramebufferScale.x > 0.0f ? io.DisplayFramebufferScale.x : 1.0f;
    const float factor = pixels_per_point / backend_scale;
    io.DisplaySize = ImVec2(io.DisplaySize.x / factor, io.DisplaySize.y / factor);
    io.DisplayFramebufferScale = ImVec2(pixels_per_point, pixels_per_point);
    if (ImGui::IsMousePosValid(&io.MousePos)) {
        io.MousePos = ImVec2(io.MousePos.x / factor, io.MousePos.y / factor);
    }
}

// The back buffer as RGBA, top row first, fully opaque.
RgbaImage read_back_buffer(int width, int height) {
    RgbaImage image;
    if (width <= 0 || height <= 0) return image;
    image.width = static_cast<std::uint32_t>(width);
    image.height = static_cast<std::uint32_t>(height);
    const std::size_t row = std::size_t{image.width} * 4;
    std::vector<std::uint8_t> bottom_first(row * image.height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_first.data());
    image.pixels.resize(bottom_first.size());
    for (std::size_t y = 0; y < image.height; ++y) {
        std::memcpy(image.pixels.data() + y * row,
                    bottom_first.data() + (image.height - 1 - y) * row, row);
    }
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

class WindowLoop {
public:
    // Without a driver the loop keeps the steady clock's time and waits for the window system.
    WindowLoop(GLFWwindow* window, Context& context, std::optional<std::string> state_file,
               const FrameDriver* driver)
        : window_(window),
          context_(context),
          state_file_(std::move(state_file)),
          driver_(driver),
          clock_(driver ? driver->clock : platform::MonotonicClock(platform::monotonic_now)) {}

    // Loads the toolkit's state and puts the window where it was, fitted to the screens present.
    void load_ui_state() {
        if (!state_file_) return;
        auto text = storage::read_file_limited(*state_file_, ui_state_limit);
        if (!text) return;
        ImGui::LoadIniSettingsFromMemory(text->data(), text->size());
        if (const auto placement = read_window_placement(*text)) place_window(*placement);
    }

    void save_ui_state() {
        if (!state_file_) return;
        note_placement();
        std::size_t size = 0;
        const char* toolkit_text = ImGui::SaveIniSettingsToMemory(&size);
        std::string text(toolkit_text, size);
        if (placement_) text += window_placement_section(*placement_);
        // A state that cannot be written is lost; the window goes on.
        (void)storage::write_file_atomically(*state_file_, text, false);
        ImGui::GetIO().WantSaveIniSettings = false;
    }

    void run(App& app) {
        schedule_.input_arrived();  // the first frame and its settling frames
        last_save_ = clock_();
        while (!closing()) {
            wait_for_work(clock_());
            if (closing()) break;
            if (events_.arrived) {
                events_.arrived = false;
                if (!driver_) schedule_.input_arrived();
            }
            const Clock::time_point now = clock_();
            if (glfwWindowShouldClose(window_) || !schedule_.due(now)) continue;
            schedule_.frame_started(now);
            draw_frame(app, now);
            note_placement();
            if (context_.take_modal_dialog_closed()) {
                // The window was not drawn while the dialog was open: draw it again, without what
                // was clicked or typed on it meanwhile.
                drop_queued_input(window_);
                events_.arrived = false;
                schedule_.input_arrived();
            }
            if (now - last_save_ >= app.auto_save_interval()) {
                last_save_ = now;
                app.save(context_);
                if (app.persist_ui_state() && ImGui::GetIO().WantSaveIniSettings) save_ui_state();
            }
        }
        finish(app);
    }

    // The one way a run ends, once: the application saves and closes (on_exit), then the window's
    // and the toolkit's state is written. Also called from the window system's end of the session,
    // before the loop has seen it.
    void finish(App& app) {
        if (std::exchange(finished_, true)) return;
        close_requested_ = true;
        app.save(context_);
        app.on_exit();
        if (app.persist_ui_state()) save_ui_state();
    }

    // Requests from outside the program to end it close the window as its close button does.
    void take_end_requests(const platform::EndRequestWatch* watch) { end_requests_ = watch; }

    EventFlag& events() { return events_; }
    FrameSchedule& schedule() { return schedule_; }
    Clock::time_point now() const { return clock_(); }

private:
    // The window's close button (or the window manager's close), a close command, the driver's
    // end, or a request from outside the program.
    bool closing() const {
        return glfwWindowShouldClose(window_) || close_requested_ ||
               (end_requests_ && end_requests_->requested());
    }

    // Remembers where the window is; while it is maximised (or minimised) the position and size
    // it returns to stay those last seen in a normal state.
    void note_placement() {
        const bool maximized = glfwGetWindowAttrib(window_, GLFW_MAXIMIZED) == GLFW_TRUE;
        const bool iconified = glfwGetWindowAttrib(window_, GLFW_ICONIFIED) == GLFW_TRUE;
        WindowPlacement placement = placement_.value_or(WindowPlacement{});
        if (!maximized && !iconified) {
            glfwGetWindowPos(window_, &placement.x, &placement.y);
            glfwGetWindowSize(window_, &placement.width, &placement.height);
        }
        if (!iconified) placement.maximized = maximized;
        if (placement.width <= 0 || placement.height <= 0 || placement == placement_) return;
        placement_ = placement;
        ImGui::MarkIniSettingsDirty();  // saved with the toolkit's state a few seconds later
    }

    void place_window(const WindowPlacement& saved) {
        int count = 0;
        GLFWmonitor** monitors = glfwGetMonitors(&count);
        std::vector<ScreenArea> screens;
        for (int i = 0; i < count; ++i) {
            ScreenArea area;
            glfwGetMonitorWorkarea(monitors[i], &area.x, &area.y, &area.width, &area.height);
            screens.push_back(area);
        }
        const WindowPlacement placement = fit_to_screens(saved, screens);
        glfwSetWindowPos(window_, placement.x, placement.y);
        glfwSetWindowSize(window_, placement.width, placement.height);
        if (placement.maximized) glfwMaximizeWindow(window_);
        placement_ = placement;
    }

    void wait_for_work(Clock::time_point now) {
        if (schedule_.due(now)) {
            glfwPollEvents();
            return;
        }
        if (driver_) {
            glfwPollEvents();
            if (!driver_->advance(schedule_.wait_until())) close_requested_ = true;
            return;
        }
        if (const auto until = schedule_.wait_until()) {
            const double seconds = std::chrono::duration<double>(*until - now).count();
            glfwWaitEventsTimeout(std::max(seconds, 0.0));
        } else {
            glfwWaitEvents();
        }
    }

    void draw_frame(App& app, Clock::time_point now) {
        ImGuiIO& io = ImGui::GetIO();
        context_.set_native_pixels_per_point(content_scale(window_));
        const float ppp = context_.pixels_per_point();
        FontBank& fonts = context_.fonts();
        fonts.note_pixels_per_point(ppp, now);
        if (fonts.bake_due(now)) {
            fonts.bake(*io.Fonts, io);
            if (drawn_before_) {
                ImGui_ImplOpenGL3_DestroyFontsTexture();
                ImGui_ImplOpenGL3_CreateFontsTexture();
            }
        }

        FrameInput input;
        const int focused = glfwGetWindowAttrib(window_, GLFW_FOCUSED);
        input.focused = focused == GLFW_TRUE;
        input.events = std::exchange(pending_events_, {});
        app.raw_input_hook(context_, input);
        context_.begin_frame(now, std::move(input));

        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
        if (driver_) {
            // The display's pointer belongs to no run: a driven window never has it.
            io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
            std::fill(std::begin(io.MouseDown), std::end(io.MouseDown), false);
        }
        // The toolkit's time (animations) follows the loop's clock rather than the back end's.
        if (last_frame_) {
            io.DeltaTime = std::chrono::duration<float>(now - *last_frame_).count();
        }
        last_frame_ = now;
        apply_pixels_per_point(io, ppp);
        ImGui::NewFrame();
        app.update(context_);
        ImGui::Render();

        const std::vector<ViewportCommand> commands = context_.take_viewport_commands();
        // A driven run puts on the window only the frames whose image is read: the others are
        // laid out and drawn by the toolkit but never seen.
        const bool shown =
            !driver_ || std::ranges::find(commands, ViewportCommand::screenshot) != commands.end();
        int width = 0, height = 0;
        glfwGetFramebufferSize(window_, &width, &height);
        if (shown) {
            glViewport(0, 0, width, height);
            const auto clear = app.clear_color();
            glClearColor(clear[0], clear[1], clear[2], clear[3]);
            glClear(GL_COLOR_BUFFER_BIT);
            ImDrawData& draw_data = *ImGui::GetDrawData();
            convert_draw_data_to_pixels(draw_data);
            ImGui_ImplOpenGL3_RenderDrawData(&draw_data);
        }

        for (ViewportCommand command : commands) {
            switch (command) {
                case ViewportCommand::screenshot:
                    pending_events_.emplace_back(ScreenshotEvent{read_back_buffer(width, height)});
                    schedule_.request_now();
                    break;
                case ViewportCommand::close:
                    close_requested_ = true;
                    break;
            }
        }
        if (shown) glfwSwapBuffers(window_);
        drawn_before_ = true;
        context_.end_frame();

        if (const auto at = context_.repaint_deadline()) schedule_.request_at(*at);
        if (fonts.wants_frame()) schedule_.request_now();
        if (const auto at = fonts.next_bake_time()) schedule_.request_at(*at);
    }

    GLFWwindow* window_;
    Context& context_;
    std::optional<std::string> state_file_;
    const FrameDriver* driver_;
    platform::MonotonicClock clock_;
    std::optional<Clock::time_point> last_frame_;  // when the last frame began
    std::optional<WindowPlacement> placement_;     // where the window is, to be saved
    FrameSchedule schedule_;
    EventFlag events_;
    std::vector<InputEvent> pending_events_;
    Clock::time_point last_save_{};
    const platform::EndRequestWatch* end_requests_ = nullptr;
    bool close_requested_ = false;
    bool finished_ = false;
    bool drawn_before_ = false;
};

// The toolkit's back ends, shut down in reverse order when the run ends.
struct Backends {
    bool glfw = false;
    bool opengl = false;
    ~Backends() {
        if (opengl) ImGui_ImplOpenGL3_Shutdown();
        if (glfw) ImGui_ImplGlfw_Shutdown();
    }
};

// Runs the window; with a driver, on the driver's time.
[[nodiscard]] std::expected<void, std::string> run_window(const WindowOptions& options,
                                                          const AppCreator& creator,
                                                          const FrameDriver* driver) {
    GlfwSession session;
    if (!session.ok) {
        return std::unexpected("the window system could not start: " +
                               glfw_error_text("no reason given"));
    }
    // Started before the window and its renderer, whose threads then leave the requests to it. A
    // request wakes the loop through the window system's event queue (safe from any thread). A
    // driven run's time is the test's: requests end it as they would end any program. Without the
    // watch (it could not start) they end the program at once, as they always did.
    std::unique_ptr<platform::EndRequestWatch> end_requests;
    if (!driver) {
        if (auto watch = platform::EndRequestWatch::start([] { glfwPostEmptyEvent(); })) {
            end_requests = std::move(*watch);
        }
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    // Shown once it is where the saved state puts it.
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);

    WindowHandle handle;
    handle.window =
        glfwCreateWindow(static_cast<int>(options.width), static_cast<int>(options.height),
                         options.app_name.c_str(), nullptr, nullptr);
    if (!handle.window) {
        return std::unexpected("the window could not be made: " +
                               glfw_error_text("no reason given"));
    }
    GLFWwindow* window = handle.window;
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    const float scale = content_scale(window);
    if (options.min_width > 0.0f || options.min_height > 0.0f) {
        auto limit = [scale](float points) {
            return points > 0.0f ? static_cast<int>(points * scale + 0.5f) : GLFW_DONT_CARE;
        };
        glfwSetWindowSizeLimits(window, limit(options.min_width), limit(options.min_height),
                                GLFW_DONT_CARE, GLFW_DONT_CARE);
    }

    Context context;
    context.set_native_pixels_per_point(scale);
    context.set_native_window(native_handle(window));
    WindowLoop loop(window, context, ui_state_file(options.app_name), driver);
    loop.take_end_requests(end_requests.get());
    loop.schedule().set_min_interval(FrameSchedule::frame_interval_for(display_refresh_rate()));
    glfwSetWindowUserPointer(window, &loop.events());
    install_event_callbacks(window);

    Backends backends;
    backends.glfw = ImGui_ImplGlfw_InitForOpenGL(window, true);
    backends.opengl = backends.glfw && ImGui_ImplOpenGL3_Init("#version 330 core");
    if (!backends.opengl) return std::unexpected("the OpenGL 3.3 renderer could not start");

    context.set_now(loop.now());
    std::unique_ptr<App> app = creator(context);
    if (!app) return std::unexpected("the application could not be created");
    if (app->persist_ui_state()) loop.load_ui_state();
    {
        const SessionEndHook session_end(native_handle(window), [&] { loop.finish(*app); });
        glfwShowWindow(window);
        loop.run(*app);
    }
    app.reset();
    return {};
}

}  // namespace

std::expected<void, std::string> run(const WindowOptions& options, const AppCreator& creator) {
    return run_window(options, creator, nullptr);
}

std::expected<void, std::string> run(const WindowOptions& options, const AppCreator& creator,
                                     const FrameDriver& driver) {
    return run_window(options, creator, &driver);
}

}  // namespace sorvel::ui
