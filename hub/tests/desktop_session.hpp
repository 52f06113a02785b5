// The desktop of the walks on the test display: a window manager (openbox) for one test, xdotool
// as a user's mouse and keys, and the walks' fixture.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/platform/process.hpp"
#include "studio/preferences_store.hpp"
#include "testing/base/scoped_environment.hpp"
#include "testing/base/scratch_folder.hpp"
#include "testing/processes/child_process.hpp"

namespace sorvel::hub {

// xdotool with the arguments; its output without the final line feed ("" when it failed).
inline std::string xdotool(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"20", "/usr/bin/xdotool"});  // never waits forever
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

// The window manager on the test display for one test, started before the hub and ended after.
class WindowManager {
public:
    explicit WindowManager(const test::ScratchFolder& scratch) {
        // openbox runs its start-up command once it manages the screen; the command's write to
        // the pipe is what the test waits for.
        const std::string ready = scratch.path("window-manager-ready");
        ::mkfifo(ready.c_str(), 0600);
        test::ChildOptions options;
        options.arguments = {"--sm-disable", "--startup",
                             "/bin/sh -c 'echo ready > " + ready + "'"};
        options.error_file = scratch.path("openbox.log");
        pid_ = test::start_child("/usr/bin/openbox", options);
        if (pid_ > 0) {
            std::string line;
            std::ifstream(ready) >> line;
            ready_ = line == "ready";
        }
    }
    ~WindowManager() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            test::wait_for_child(pid_);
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
        ASSERT_TRUE(window_manager.ready()) << scratch.read("openbox.log");
    }

    test::ScratchFolder scratch;
    test::ScopedEnvironment environment;
    WindowManager window_manager{scratch};
};

}  // namespace sorvel::hub
