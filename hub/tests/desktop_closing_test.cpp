// The hub program's end on the test display with a window manager: closed by Alt+F4 or ended by
// SIGTERM (alone, or followed at once by SIGHUP as a session's end sends them), it saves a
// settings change made just before and the window's place, and exits with 0; a signal ignored by
// whoever started it leaves it running. A window program whose close is held shows what requests
// that arrive while it closes do. The programs run as child processes driven by xdotool; the walks
// see their frames in the window's pixels, and wait in real time where a user would (the hover
// before a click, the 100 ms before Alt+F4, the second before SIGTERM) and where the rule is about
// time (a request more than a second after the first).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "hub/tests/desktop_session.hpp"
#include "studio/preferences_store.hpp"
#include "testing/base/scoped_environment.hpp"
#include "testing/base/scratch_folder.hpp"

namespace sorvel::hub {
namespace {

using namespace std::chrono_literals;

// The walks' desktop, and at most one hub program at a time.
class DesktopClosing : public DesktopTest {
protected:
    void TearDown() override {
        // A walk that stopped early leaves no program behind.
        if (hub_pid > 0) {
            ::kill(hub_pid, SIGKILL);
            // Killed: how it ended tells nothing.
            (void)test::wait_for_child_status(hub_pid);
        }
    }

    // Starts the hub program and gives its window once it shows. With `ignored`, a signal's name,
    // the hub starts with that signal ignored (through env, as nohup or a shell's background job
    // would start it).
    std::string start_hub(const std::string& ignored = "") {
        test::ChildOptions options;
        options.error_file = scratch.path("hub.log");
        if (ignored.empty()) {
            hub_pid = test::start_child(SORVEL_HUB_PROGRAM, options);
        } else {
            options.arguments = {"--ignore-signal=" + ignored, SORVEL_HUB_PROGRAM};
            hub_pid = test::start_child("/usr/bin/env", options);
        }
        return hub_pid > 0 ? hub_window() : "";
    }
    // Waits for the hub program's end, at most test::child_end_limit: how it ended ("exit code
    // 0", "signal 15"), or that it was killed at the limit.
    std::string hub_end() {
        const std::string end = test::child_end_text(test::wait_for_child_status(hub_pid));
        hub_pid = -1;
        return end;
    }

    // Whether the hub program still runs.
    bool hub_running() const { return ::waitpid(hub_pid, nullptr, WNOHANG) == 0; }

    // Moves and resizes the hub's window, sends `signals` back to back a second later and checks
    // that the hub exits with 0, keeping the place and size for its next start.
    void end_a_second_after_a_resize(const std::vector<int>& signals);

    pid_t hub_pid = -1;
};

// Midnight's colours as the hub draws them: the side panel and the page's background.
constexpr std::uint32_t midnight_panel = 0x151825;
constexpr std::uint32_t midnight_background = 0x0D0F19;

// Points at a place of the hub's window and gives the hub a moment to draw the pointer's hover.
void point_at(const std::string& window, int x, int y) {
    xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y)});
    std::this_thread::sleep_for(200ms);
}

void click_at(const std::string& window, int x, int y) {
    point_at(window, x, y);
    xdotool({"click", "1"});
}

// Where the window is on the screen and its size, as xdotool gives them (without its id).
std::string place_of(const std::string& window) {
    const std::string geometry = xdotool({"getwindowgeometry", window});
    return geometry.substr(std::min(geometry.find('\n'), geometry.size()));
}

// A file's inode and modification time, which every write of a studio file (a new file moved over
// the old) changes.
std::string file_identity(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return "missing";
    return std::to_string(status.st_ino) + "@" + std::to_string(status.st_mtim.tv_sec) + "." +
           std::to_string(status.st_mtim.tv_nsec);
}

// The preferences as saved, once they satisfy `wanted` (the hub saves a change a little more
// than 600 ms after it); none when they do not within the walks' limit.
std::optional<studio::Preferences> saved_preferences_once(
    const std::function<bool(const studio::Preferences&)>& wanted) {
    std::optional<studio::Preferences> found;
    eventually([&] {
        if (auto saved = studio::load_preferences(); saved && wanted(*saved)) found = *saved;
        return found.has_value();
    });
    return found;
}

TEST_F(DesktopClosing, ASettingsChangeMade100MillisecondsBeforeAltF4IsSaved) {
    const std::string hub = start_hub();
    ASSERT_FALSE(hub.empty()) << scratch.read("hub.log");
    xdotool({"windowactivate", "--sync", hub});
    ASSERT_TRUE(wait_for_pixel(hub, 10, 300, [](std::uint32_t p) { return p == midnight_panel; }))
        << "the hub did not draw";
    // At the window's first size: "Settings" in the side panel; the settings window then covers
    // the page. Its "Warm Dark" preset is saved after the usual wait.
    click_at(hub, 72, 691);
    ASSERT_TRUE(wait_for_pixel(hub, 900, 650, [](std::uint32_t p) {
        return p != midnight_background;
    })) << "the settings window did not open";
    click_at(hub, 476, 209);
    ASSERT_TRUE(saved_preferences_once([](const studio::Preferences& p) {
        return p.appearance.active.name == "Warm Dark";
    })) << "the settings window did not save the preset";
    // "Compact spacing", once the hub has drawn it hovered (so that the change awaited below is
    // the click's, not the hover's, however slowly the hub draws), and the window manager's close
    // 100 ms after the click, once the hub has drawn the change.
    const std::uint32_t plain = window_pixel(hub, 379, 286).value_or(0);
    xdotool({"mousemove", "--window", hub, "379", "286"});
    ASSERT_TRUE(wait_for_pixel(hub, 379, 286, [&](std::uint32_t p) { return p != plain; }))
        << "the hub did not draw the box hovered";
    const std::uint32_t unchecked = window_pixel(hub, 379, 286).value_or(0);
    xdotool({"click", "1"});
    const auto clicked = std::chrono::steady_clock::now();
    ASSERT_TRUE(wait_for_pixel(hub, 379, 286, [&](std::uint32_t p) { return p != unchecked; }))
        << "the click did not change the box";
    std::this_thread::sleep_until(clicked + 100ms);
    xdotool({"key", "alt+F4"});
    EXPECT_EQ(hub_end(), "exit code 0") << scratch.read("hub.log");
    const auto saved = studio::load_preferences();
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_TRUE(saved->compact);
    EXPECT_EQ(saved->appearance.active.name, "Warm Dark");
}

void DesktopClosing::end_a_second_after_a_resize(const std::vector<int>& signals) {
    const std::string preferences_before =
        file_identity(scratch.path("studio/studio-settings.json"));
    std::string hub = start_hub();
    ASSERT_FALSE(hub.empty()) << scratch.read("hub.log");
    ASSERT_TRUE(wait_for_pixel(hub, 10, 300, [](std::uint32_t p) { return p == midnight_panel; }))
        << "the hub did not draw";
    xdotool({"windowmove", "--sync", hub, "100", "80"});
    xdotool({"windowsize", "--sync", hub, "1300", "850"});
    const auto resized = std::chrono::steady_clock::now();
    // Drawn at the new size: the page's background in the area that the window gained.
    ASSERT_TRUE(wait_for_pixel(hub, 1250, 800, [](std::uint32_t p) {
        return p == midnight_background;
    })) << "the hub did not draw at its new size";
    const std::string place = place_of(hub);
    ASSERT_NE(place.find("Geometry: 1300x850"), std::string::npos) << place;
    std::this_thread::sleep_until(resized + 1s);
    for (const int signal_number : signals) ::kill(hub_pid, signal_number);
    EXPECT_EQ(hub_end(), "exit code 0") << scratch.read("hub.log");
    EXPECT_NE(scratch.read("config/Sorvel Editor Hub/ui-state.ini")
                  .find("[Sorvel][Window]\nPos=100,80\nSize=1300,850\nMaximized=0\n"),
              std::string::npos)
        << scratch.read("config/Sorvel Editor Hub/ui-state.ini");
    // No settings change was pending: the preferences file was not written again.
    EXPECT_EQ(file_identity(scratch.path("studio/studio-settings.json")), preferences_before);

    // The next start opens where the first one ended.
    hub = start_hub();
    ASSERT_FALSE(hub.empty()) << scratch.read("hub.log");
    EXPECT_EQ(place_of(hub), place);
    ::kill(hub_pid, SIGTERM);
    EXPECT_EQ(hub_end(), "exit code 0") << scratch.read("hub.log");
}

TEST_F(DesktopClosing, SigtermASecondAfterAResizeExitsWithZeroAndTheNextStartKeepsThePlace) {
    end_a_second_after_a_resize({SIGTERM});
}

// A session's end: the session's SIGTERM, and at once SIGHUP.
TEST_F(DesktopClosing, SigtermAndSighupBackToBackExitWithZeroAndTheNextStartKeepsThePlace) {
    end_a_second_after_a_resize({SIGTERM, SIGHUP});
}

TEST_F(DesktopClosing, ASignalIgnoredAtTheStartLeavesTheHubRunning) {
    const struct {
        const char* name;
        int number;
    } ignored[] = {{"HUP", SIGHUP}, {"INT", SIGINT}};
    for (const auto& signal : ignored) {
        SCOPED_TRACE(signal.name);
        const std::string hub = start_hub(signal.name);
        ASSERT_FALSE(hub.empty()) << scratch.read("hub.log");
        xdotool({"windowactivate", "--sync", hub});
        ASSERT_TRUE(wait_for_pixel(hub, 10, 300, [](std::uint32_t p) {
            return p == midnight_panel;
        })) << "the hub did not draw";
        ::kill(hub_pid, signal.number);
        // The hub still takes input after the signal: "Settings" opens the settings window.
        click_at(hub, 72, 691);
        EXPECT_TRUE(wait_for_pixel(hub, 900, 650, [](std::uint32_t p) {
            return p != midnight_background;
        })) << "the settings window did not open";
        EXPECT_TRUE(hub_running());
        xdotool({"key", "alt+F4"});
        EXPECT_EQ(hub_end(), "exit code 0") << scratch.read("hub.log");
    }
}

// The held program's folder: where it tells that it has shown and that its close began, and
// where the walk lets the close go on.
class HeldClose : public DesktopClosing {
protected:
    void SetUp() override {
        DesktopClosing::SetUp();
        test::ChildOptions options;
        options.arguments = {scratch.path("")};
        options.error_file = scratch.path("held.log");
        hub_pid = test::start_child(SORVEL_HELD_CLOSE_PROGRAM, options);
        ASSERT_GT(hub_pid, 0);
        ASSERT_TRUE(appears("shown")) << scratch.read("held.log");
    }

    // Waits for a file of the program's folder.
    bool appears(const std::string& name) const {
        return eventually([&] { return std::filesystem::exists(scratch.path(name)); });
    }

    // Which of the signals in `signals` (a mask, bit n - 1 for signal n) are sent to the program
    // and not yet taken by it, as /proc shows its pending signals; none when they cannot be read.
    std::optional<std::uint64_t> pending(std::uint64_t signals) const {
        std::ifstream status("/proc/" + std::to_string(hub_pid) + "/status");
        const std::string field = "ShdPnd:\t";
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with(field))
                return std::stoull(line.substr(field.size()), nullptr, 16) & signals;
        }
        return std::nullopt;
    }
};

constexpr std::uint64_t signal_bit(int signal_number) {
    return std::uint64_t{1} << (signal_number - 1);
}

TEST_F(HeldClose, RequestsWithinASecondOfTheFirstLeaveTheCloseToEnd) {
    // A session's end and a doubled Ctrl+C, sent back to back: the program's watch takes them one
    // after the other, whatever its window's loop is doing, and however late it comes to the
    // first. The walk tells that it took them all within the second from the last look that
    // found all three waiting (before the signals were sent, when no look did) to the first look
    // that found none.
    const std::uint64_t sent = signal_bit(SIGTERM) | signal_bit(SIGHUP) | signal_bit(SIGINT);
    auto none_taken = std::chrono::steady_clock::now();
    ::kill(hub_pid, SIGTERM);
    ::kill(hub_pid, SIGHUP);
    ::kill(hub_pid, SIGINT);
    ASSERT_TRUE(eventually([&] {
        const auto looked = std::chrono::steady_clock::now();
        const auto waiting = pending(sent);
        if (waiting == sent) none_taken = looked;
        return waiting == 0u;
    })) << "the program did not take the signals";
    ASSERT_LT(std::chrono::steady_clock::now() - none_taken, 1s) << "the walk was too slow to tell";
    ASSERT_TRUE(appears("closing"));
    EXPECT_TRUE(hub_running());
    std::ofstream(scratch.path("release")) << "release";
    EXPECT_EQ(hub_end(), "exit code 0") << scratch.read("held.log");
}

TEST_F(HeldClose, ARequestMoreThanASecondAfterTheFirstEndsTheProgramAtOnce) {
    ::kill(hub_pid, SIGTERM);
    // The program took the request before its close began: a second request sent more than a
    // second after the walk saw the close begin reaches it more than a second after the first,
    // however late it took the first.
    ASSERT_TRUE(appears("closing")) << scratch.read("held.log");
    std::this_thread::sleep_for(1200ms);
    ::kill(hub_pid, SIGTERM);
    EXPECT_EQ(hub_end(), "signal " + std::to_string(SIGTERM)) << scratch.read("held.log");
}

}  // namespace
}  // namespace sorvel::hub
