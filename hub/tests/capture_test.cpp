// The one-shot capture, frame by frame, on a context without a window.
#include "hub/capture.hpp"
#include "hub/create_hub_app.hpp"

#include <gtest/gtest.h>

#include "testing/base/scratch_folder.hpp"
#include "testing/images/decode_image.hpp"

namespace sorvel::hub {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using ui::ViewportCommand;

// Drives the capture with a made-up clock, so the tests state exact times and never wait. Creating
// the fixture parses a capture argument into the app, and each frame call feeds one frame to
// drive_capture and hands back the window commands it caused. App and context persist between
// frames, so the order and times of the calls in a test matter.
struct CaptureFrames {
    ui::Context context;
    HubApp app;
    Clock::time_point t0 = Clock::now();

    explicit CaptureFrames(std::optional<std::string> path) {
        // The clock is set before the app is created, so that any time taken from the context
        // during creation equals t0.
        context.set_now(t0);
        // An empty path still produces the argument "--capture-ui=", which differs from passing no
        // argument at all.
        const std::vector<std::string> arguments =
            path ? std::vector<std::string>{"--capture-ui=" + *path} : std::vector<std::string>{};
        app = create_hub_app(context, arguments);
    }

    // One frame at t0 + `at`, with a screenshot event when `shot` is given; the commands it sent.
    std::vector<ViewportCommand> frame(Clock::duration at,
                                       std::optional<ui::RgbaImage> shot = std::nullopt) {
        ui::FrameInput input;
        if (shot) input.events.emplace_back(ui::ScreenshotEvent{std::move(*shot)});
        context.begin_frame(t0 + at, std::move(input));
        drive_capture(app, context);
        // Taking the commands also clears them, so each frame's result holds its own commands
        // alone.
        return context.take_viewport_commands();
    }
};

// Two pixels by one, four bytes each, which makes the eight values; different colours would reveal
// swapped pixels or channels.
ui::RgbaImage small_shot() {
    return {2, 1, {10, 20, 30, 255, 40, 50, 60, 255}};
}

TEST(Capture, AsksForOneScreenshotOnlyAfterMoreThanOneSecond) {
    test::ScratchFolder scratch;
    CaptureFrames frames(scratch.path("shot.png"));
    EXPECT_TRUE(frames.frame(0ms).empty());
    EXPECT_EQ(frames.context.repaint_deadline(), frames.t0 + 16ms);
    // Exactly one second is still too early; the request comes at 1001 ms.
    EXPECT_TRUE(frames.frame(1s).empty());
    EXPECT_EQ(frames.frame(1s + 1ms), std::vector{ViewportCommand::screenshot});
    EXPECT_TRUE(frames.app.screenshot_requested);
    // The frame at 1 s asked for 1016 ms, and the later frame at 1001 ms must not push that back.
    EXPECT_EQ(frames.context.repaint_deadline(), frames.t0 + 1s + 16ms);  // the earlier request
    // The request is already out, so waiting for the image must not send a second one.
    EXPECT_TRUE(frames.frame(1s + 17ms).empty());
    EXPECT_FALSE(scratch.exists("shot.png"));
}

TEST(Capture, SavesTheScreenshotIntoMissingFoldersAndCloses) {
    test::ScratchFolder scratch;
    CaptureFrames frames(scratch.path("a/b/shot.png"));
    // Passes the one-second wait so that the screenshot is requested before the image is
    // delivered.
    frames.frame(1100ms);
    EXPECT_EQ(frames.frame(1120ms, small_shot()), std::vector{ViewportCommand::close});
    // The cleared path is what marks the capture as finished, so a later image is ignored.
    EXPECT_FALSE(frames.app.capture_path);
    auto image = test::decode_image(scratch.read("a/b/shot.png"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, small_shot().pixels);
    // Nothing more happens once the capture is done.
    EXPECT_TRUE(frames.frame(1200ms, small_shot()).empty());
}

TEST(Capture, UnsavablePathsWriteNothingAndStillClose) {
    test::ScratchFolder scratch;
    // An empty path, a folder and an unsupported extension: the window must close in each case, or
    // a scripted capture would hang.
    for (const std::string& path : {std::string(), std::string("/"), scratch.path("shot.gif")}) {
        CaptureFrames frames(path);
        frames.frame(1100ms);
        EXPECT_EQ(frames.frame(1120ms, small_shot()), std::vector{ViewportCommand::close}) << path;
        EXPECT_FALSE(frames.app.capture_path);
    }
    EXPECT_TRUE(scratch.snapshot().empty());
}

TEST(Capture, WithoutAPathNothingHappens) {
    CaptureFrames frames(std::nullopt);
    // Two seconds and a delivered image would be enough to act on if a path were set.
    EXPECT_TRUE(frames.frame(2s, small_shot()).empty());
    // No deadline means the capture does not keep an idle hub redrawing.
    EXPECT_FALSE(frames.context.repaint_deadline());
}

}  // namespace
}  // namespace sorvel::hub
