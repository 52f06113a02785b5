// Walks through the hub on the test display with a window manager (openbox), driven by xdotool as
// a user's mouse and keys would: file dialogs belong to the hub's window and what is clicked on
// the hub while one is open is dropped; the window's size and maximised state come back at the
// next start. The hub runs in this process; a walk thread drives the desktop and waits for the
// hub's frames, never for a time.
#include <gtest/gtest.h>
#include <imgui.h>
#include <signal.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "core/platform/process.hpp"
#include "hub/create_hub_app.hpp"
#include "hub/hub_app.hpp"
#include "hub/run_hub.hpp"
#include "hub/tests/desktop_session.hpp"
#include "hub/update_frame.hpp"
#include "studio/preferences_store.hpp"
#include "testing/base/scoped_environment.hpp"
#include "testing/base/scratch_folder.hpp"
#include "testing/hub/studio_fixture.hpp"
#include "testing/images/decode_image.hpp"
#include "testing/processes/process_support.hpp"
#include "ui/image_file.hpp"

namespace sorvel::hub {
namespace {

using namespace std::chrono_literals;

// What the hub showed in one frame.
struct Shown {
    HubPage page = HubPage::Projects;
    ImVec2 size;
    std::string status;
};

// The hub's frames, seen from the walk thread: it waits for frames that show something.
class FrameLog {
public:
    void add(const Shown& shown) {
        {
            const std::lock_guard lock(mutex_);
            frames_.push_back(shown);
        }
        changed_.notify_all();
    }
    std::size_t count() {
        const std::lock_guard lock(mutex_);
        return frames_.size();
    }
    // Waits for a frame after the first `after` frames that satisfies `wanted`; false when the
    // hub's window closed first, or the hub drew `budget` frames without one (it draws one every
    // 50 ms while walked), or drew none for the walks' limit (its loop is held).
    bool wait_for(std::size_t after, const std::function<bool(const Shown&)>& wanted,
                  std::size_t budget = 200) {
        std::unique_lock lock(mutex_);
        for (;;) {
            for (std::size_t i = after; i < frames_.size(); ++i) {
                if (wanted(frames_[i])) return true;
            }
            if (closed_ || frames_.size() >= after + budget) return false;
            if (changed_.wait_for(lock, walk_wait_limit) == std::cv_status::timeout) return false;
        }
    }
    // Waits for `count` more frames after the first `after`, at most the walks' limit.
    bool wait_frames(std::size_t after, std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, walk_wait_limit,
                          [&] { return closed_ || frames_.size() >= after + count; });
        return frames_.size() >= after + count;
    }
    void close() {
        {
            const std::lock_guard lock(mutex_);
            closed_ = true;
        }
        changed_.notify_all();
    }
    std::vector<Shown> frames() {
        const std::lock_guard lock(mutex_);
        return frames_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Shown> frames_;
    bool closed_ = false;
};

// The hub's application object, its frames logged; it closes the window once the walk is done.
class WalkedHub final : public ui::App {
public:
    WalkedHub(HubApp app, FrameLog& log, std::atomic<bool>& done, std::string capture_path)
        : app_(std::move(app)), log_(log), done_(done), capture_path_(std::move(capture_path)) {}
    ~WalkedHub() override { drop_hub_app(app_); }
    WalkedHub(const WalkedHub&) = delete;
    WalkedHub& operator=(const WalkedHub&) = delete;
    void update(ui::Context& context) override {
        // As the walk left it before this frame: the walk reacts to the frames logged.
        const bool finishing = done_;
        update_hub_frame(app_, context);
        log_.add({app_.page, ImGui::GetIO().DisplaySize, app_.status});
        // Frames keep coming while the walk goes on, so that its end is seen.
        context.request_repaint_after(50ms);
        if (!finishing) return;
        // At the end, the window's picture when one is wanted, then the window closes.
        if (const ui::RgbaImage* image = context.screenshot()) {
            (void)ui::save_image(capture_path_, *image);
            capture_path_.clear();
        }
        if (!capture_path_.empty()) {
            if (!std::exchange(screenshot_asked_, true)) {
                context.send_viewport_command(ui::ViewportCommand::screenshot);
            }
            return;
        }
        context.send_viewport_command(ui::ViewportCommand::close);
    }

private:
    HubApp app_;
    FrameLog& log_;
    std::atomic<bool>& done_;
    std::string capture_path_;  // empty: no picture
    bool screenshot_asked_ = false;
};

// Ends the file dialogs (zenity) that the hub in this process has open: a dialog holds the hub's
// loop until it ends, so a walk that could not close one ends it and fails rather than hangs.
void end_open_dialogs() {
    for (const test::ChildProcess& child : test::child_processes()) {
        if (child.name == "zenity") ::kill(child.pid, SIGKILL);
    }
}

// The whole of a small text file ("" when it cannot be read).
std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One run of the hub in this process, with `walk` driving the desktop on a thread of its own;
// the hub's window closes when the walk returns, after saving its picture at `capture_path` when
// one is given.
std::vector<Shown> walk_hub(const std::function<void(FrameLog&)>& walk,
                            std::string capture_path = {}) {
    FrameLog log;
    std::atomic<bool> done = false;
    std::thread walker;
    const std::vector<std::string> arguments;
    auto ran = ui::run(hub_window_options(), [&](ui::Context& context) {
        walker = std::thread([&] {
            walk(log);
            done = true;
        });
        return std::make_unique<WalkedHub>(create_hub_app(context, arguments), log, done,
                                           capture_path);
    });
    log.close();
    if (walker.joinable()) walker.join();
    EXPECT_TRUE(ran) << (ran ? "" : ran.error());
    return log.frames();
}

class DesktopWalk : public DesktopTest {};

TEST_F(DesktopWalk, FileDialogsBelongToTheHubAndClicksMadeMeanwhileAreDropped) {
    std::string hub, dialog, dialog_command, dialog_owner, stacking;
    std::size_t frames_before_close = 0;
    bool redrawn = false;
    const std::vector<Shown> frames = walk_hub([&](FrameLog& log) {
        hub = hub_window();
        // In the screen's top left corner, clear of the dialog, which opens in the middle.
        xdotool({"windowmove", "--sync", hub, "0", "0"});
        xdotool({"windowactivate", "--sync", hub});
        xdotool({"mousemove", "--window", hub, "570", "153"});  // over "Add project"
        log.wait_frames(log.count(), 2);
        xdotool({"click", "1"});
        dialog = xdotool(
            {"search", "--sync", "--onlyvisible", "--name", "^Locate project.sorvel.json$"});
        if (dialog.empty()) {
            end_open_dialogs();
            return;
        }
        dialog_command = file_text("/proc/" + xdotool({"getwindowpid", dialog}) + "/cmdline");
        if (auto ran = platform::run_for_output(
                "/usr/bin/xprop", std::vector<std::string>{"-id", dialog, "WM_TRANSIENT_FOR"})) {
            dialog_owner = ran->output;
        }
        // Two clicks on "Editor versions" in the hub's side panel while the dialog is open.
        xdotool({"mousemove", "--window", hub, "90", "204", "click", "--repeat", "2", "1"});
        // The window manager keeps the dialog above the hub all the same (bottom to top).
        if (auto ran = platform::run_for_output(
                "/usr/bin/xprop", std::vector<std::string>{"-root", "_NET_CLIENT_LIST_STACKING"})) {
            stacking = ran->output;
        }
        frames_before_close = log.count();
        xdotool({"windowactivate", "--sync", dialog, "key", "Escape"});
        // The hub draws again once the dialog has closed, and its settling frames come.
        redrawn = log.wait_frames(frames_before_close, 4);
        if (!redrawn) end_open_dialogs();
    });
    ASSERT_FALSE(hub.empty());
    ASSERT_FALSE(dialog.empty()) << "the dialog did not open";
    // zenity was asked to be modal and attached to the hub's window.
    EXPECT_NE(dialog_command.find(std::string("--modal") + '\0' + "--attach=" + hub),
              std::string::npos);
    // The window manager knows the dialog as the hub's: zenity's file chooser ignores its
    // "--attach", so the hub marks it.
    char hub_hex[32] = {};
    std::snprintf(hub_hex, sizeof hub_hex, "0x%lx", std::stoul(hub));
    EXPECT_EQ(dialog_owner, std::string("WM_TRANSIENT_FOR(WINDOW): window id # ") + hub_hex + "\n");
    char dialog_hex[32] = {};
    std::snprintf(dialog_hex, sizeof dialog_hex, "0x%lx", std::stoul(dialog));
    EXPECT_LT(stacking.find(hub_hex), stacking.find(dialog_hex)) << stacking;
    EXPECT_TRUE(redrawn) << "the hub did not draw again once the dialog was to close";
    ASSERT_GT(frames.size(), frames_before_close);
    for (std::size_t i = frames_before_close; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].page, HubPage::Projects) << "frame " << i;
    }
}

// Nothing on the test display can open a web page: xdg-open ends with a failure, which the status
// line shows without any further input.
TEST_F(DesktopWalk, AnOpenerThatFailsShowsInTheStatusLine) {
    const std::string capture = scratch.path("opener-failed.png");
    const std::vector<Shown> frames = walk_hub(
        [&](FrameLog& log) {
            const std::string hub = hub_window();
            xdotool({"windowactivate", "--sync", hub});
            xdotool({"mousemove", "--window", hub, "50", "650"});  // over "Wrenmoor"
            log.wait_frames(log.count(), 2);
            const std::size_t clicked = log.count();
            xdotool({"click", "1"});
            log.wait_for(clicked, [](const Shown& s) { return !s.status.empty(); });
        },
        capture);
    ASSERT_FALSE(frames.empty());
    EXPECT_TRUE(frames.back().status.starts_with(
        "Could not open https://wrenmoor.example/apps/sorvel-editor (the opener ended with code "))
        << frames.back().status;
    auto image = test::decode_image(scratch.read("opener-failed.png"));
    ASSERT_TRUE(image);
    // The picture is kept beside the test program for review.
    (void)ui::save_image("desktop-walk-opener-failed.png", *image);
}

TEST_F(DesktopWalk, TheWindowComesBackWithItsSizeAndMaximisedState) {
    // First run: the user makes the window 1400 × 900 and closes it.
    walk_hub([&](FrameLog& log) {
        const std::string hub = hub_window();
        xdotool({"windowsize", hub, "1400", "900"});
        log.wait_for(0, [](const Shown& s) { return s.size.x == 1400 && s.size.y == 900; });
    });
    // Second run: it opens at that size; the user maximises it (a double click on its title bar)
    // and closes it.
    const std::vector<Shown> second = walk_hub([&](FrameLog& log) {
        const std::string hub = hub_window();
        log.wait_frames(0, 1);
        // 11 points above the window's inner area: the middle of openbox's title bar.
        xdotool({"mousemove", "--window", hub, "300", "-11", "click", "--repeat", "2", "--delay",
                 "120", "1"});
        log.wait_for(0, [](const Shown& s) { return s.size.x > 1800; });
    });
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.front().size.x, 1400);
    EXPECT_EQ(second.front().size.y, 900);
    EXPECT_GT(second.back().size.x, 1800) << "not maximised";
    // Third run: maximised from the first frame on.
    const std::vector<Shown> third = walk_hub([&](FrameLog& log) { log.wait_frames(0, 3); });
    ASSERT_FALSE(third.empty());
    EXPECT_GT(third.back().size.x, 1800);
}

}  // namespace
}  // namespace sorvel::hub
