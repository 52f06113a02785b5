// The desktop of the walks on the test display: a window manager (openbox) for one test, xdotool
// as a user's mouse and keys, and the walks' fixture.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/platform/process.hpp"
#include "studio/preferences_store.hpp"
#include "testing/base/scoped_environment.hpp"
#include "testing/base/scratch_folder.hpp"
#include "testing/processes/child_process.hpp"

namespace sorvel::hub {

// How long a walk waits for what another program does (a window that shows, a pixel it draws,
// a file it writes, xdotool's own waits) before it fails: a guard against a hang, far beyond
// what these take on a loaded machine, and well within the walks' CTest time-out.
inline constexpr std::chrono::seconds walk_wait_limit{60};

// xdotool with the arguments; its output without the final line feed ("" when it failed).
inline std::string xdotool(std::vector<std::string> arguments) {
    // Never waits forever: `timeout` ends it at the walks' limit.
    arguments.insert(arguments.begin(),
                     {std::to_string(walk_wait_limit.count()), "/usr/bin/xdotool"});
    auto ran = platform::run_for_output("/usr/bin/timeout", arguments);
    if (!ran || ran->exit_code != 0) return "";
    std::string output = std::move(ran->output);
    while (!output.empty() && output.back() == '\n') output.pop_back();
    return output;
}

// The hub's window, once it shows, as xdotool names it.
inline std::string hub_window() {
    return xdotool({"search", "--sync", "--onlyvisible", "--name", "^Sorvel Editor Hub$"});
}

// The colour (0xRRGGBB) of one pixel of a window on the display (`window` as xdotool names it, the
// place in the window's pixels) as the X server holds it; none when it cannot be read.
inline std::optional<std::uint32_t> window_pixel(const std::string& window, int x, int y) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    std::optional<std::uint32_t> pixel;
    if (!xcb_connection_has_error(connection) && !window.empty()) {
        const auto id = static_cast<xcb_drawable_t>(std::stoul(window));
        const xcb_get_image_cookie_t cookie =
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, id, static_cast<std::int16_t>(x),
                          static_cast<std::int16_t>(y), 1, 1, ~0u);
        xcb_generic_error_t* error = nullptr;
        xcb_get_image_reply_t* reply = xcb_get_image_reply(connection, cookie, &error);
        // A 24-bit window's pixel: blue, green, red and a pad byte.
        if (reply && reply->depth == 24 && xcb_get_image_data_length(reply) >= 4) {
            const std::uint8_t* bytes = xcb_get_image_data(reply);
            pixel = std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[1]} << 8 | bytes[0];
        }
        std::free(reply);
        std::free(error);
    }
    xcb_disconnect(connection);
    return pixel;
}

// Waits until `done` holds, looking every 20 ms for at most `limit`: the walks' way to wait for
// what another program does. Whether it came to hold.
inline bool eventually(const std::function<bool()>& done,
                       std::chrono::milliseconds limit = walk_wait_limit) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
}

// Waits until a pixel of the window satisfies `wanted`: the way to see from outside a program that
// its window has drawn something. Whether it did.
inline bool wait_for_pixel(const std::string& window, int x, int y,
                           const std::function<bool(std::uint32_t)>& wanted) {
    return eventually([&] {
        const auto pixel = window_pixel(window, x, y);
        return pixel && wanted(*pixel);
    });
}

// The window manager on the test display for one test, started before the hub and ended after.
class WindowManager {
public:
    explicit WindowManager(const test::ScratchFolder& scratch) {
        // openbox runs its start-up command once it manages the screen; the file that the
        // command writes is what the test waits for.
        const std::string ready = scratch.path("window-manager-ready");
        test::ChildOptions options;
        options.arguments = {"--sm-disable", "--startup",
                             "/bin/sh -c 'echo ready > " + ready + "'"};
        options.error_file = scratch.path("openbox.log");
        pid_ = test::start_child("/usr/bin/openbox", options);
        ready_ = pid_ > 0 && eventually([&] {
                     std::string line;
                     return std::getline(std::ifstream(ready), line) && line == "ready";
                 });
    }
    ~WindowManager() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            const auto ended = test::wait_for_child_status(pid_);
            EXPECT_TRUE(ended) << "the window manager: " << ended.error();
        }
        // openbox leaves the root window's pointer to its check window behind; GLFW's start-up
        // then follows it to a window that is gone and fails, so the display is left as found.
        (void)platform::run_for_output(
            "/usr/bin/xprop",
            std::vector<std::string>{"-root", "-remove", "_NET_SUPPORTING_WM_CHECK"});
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    bool ready() const { return ready_; }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

// Each walk has a studio home of its own (no catalogue check at start), its user-interface state
// in the scratch folder, and the window manager.
class DesktopTest : public testing::Test {
protected:
    void SetUp() override {
        environment.set("XDG_CONFIG_HOME", scratch.path("config"));
        environment.set("SORVEL_STUDIO_HOME", scratch.path("studio"));
        studio::Preferences preferences = studio::make_default_preferences();
        preferences.check_updates = false;
        preferences.projects_root = scratch.path("projects");
        preferences.install_root = scratch.path("editors");
        ASSERT_TRUE(studio::save_preferences(preferences));
        ASSERT_TRUE(window_manager.ready())
            << "the window manager did not start within " << walk_wait_limit.count() << " s\n"
            << scratch.read("openbox.log");
    }

    test::ScratchFolder scratch;
    test::ScopedEnvironment environment;
    WindowManager window_manager{scratch};
};

}  // namespace sorvel::hub
