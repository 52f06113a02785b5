// The hub program on the test display: the capture flow end to end, the framework's error, and
// its frames while a capture waits.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/tests/scoped_environment.hpp"
#include "core/tests/scratch_folder.hpp"
#include "hub/capture.hpp"
#include "hub/run_hub.hpp"
#include "ui/tests/child_process.hpp"
#include "ui/tests/decode_image.hpp"

namespace sorvel::hub {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Runs the hub program in the scratch folder, with its state kept there as well.
test::ChildResult run_hub_program(const test::ScratchFolder& scratch,
                                  std::vector<std::string> arguments,
                                  std::optional<std::string> display = {}) {
    test::ChildOptions options;
    options.arguments = std::move(arguments);
    options.working_folder = scratch.path();
    options.environment["XDG_CONFIG_HOME"] = scratch.path("config");
    if (display) options.environment["DISPLAY"] = *display;
    return test::run_child(SORVEL_HUB_PROGRAM, std::move(options));
}

class HubCaptureFormat : public testing::TestWithParam<const char*> {};

TEST_P(HubCaptureFormat, SavesTheWholeWindowIntoMissingFoldersAndExits) {
    test::ScratchFolder scratch;
    const std::string relative = std::string("a/b/shot.") + GetParam();
    const Clock::time_point start = Clock::now();
    const test::ChildResult result =
        run_hub_program(scratch, {"--capture-ui=" + scratch.path(relative)});
    EXPECT_EQ(result.exit_code, 0) << result.error_output;
    EXPECT_GT(Clock::now() - start, 1s);
    auto image = test::decode_image(scratch.read(relative));
    ASSERT_TRUE(image) << relative;
    EXPECT_EQ(image->width, 1180u);
    EXPECT_EQ(image->height, 760u);
}

INSTANTIATE_TEST_SUITE_P(Formats, HubCaptureFormat, testing::Values("png", "jpg", "webp", "bmp"));

TEST(HubCapture, RelativePathsAreTakenFromTheWorkingFolderAndTheBackgroundIsFilled) {
    test::ScratchFolder scratch;
    const test::ChildResult result = run_hub_program(scratch, {"--capture-ui=shot.png"});
    EXPECT_EQ(result.exit_code, 0) << result.error_output;
    auto image = test::decode_image(scratch.read("shot.png"));
    ASSERT_TRUE(image);
    // The toolkit's dark window colour (15, 15, 15), opaque, everywhere.
    for (auto [x, y] : {std::pair{0u, 0u}, {1179u, 0u}, {590u, 380u}, {0u, 759u}, {1179u, 759u}}) {
        EXPECT_EQ(test::pixel_at(*image, x, y), 0x0F0F0FFFu) << x << "," << y;
    }
}

TEST(HubCapture, UnsavablePathsWriteNothingAndTheWindowStillCloses) {
    for (const char* path : {"", "/", "shot.gif"}) {
        test::ScratchFolder scratch;
        const test::ChildResult result =
            run_hub_program(scratch, {std::string("--capture-ui=") + path});
        EXPECT_EQ(result.exit_code, 0) << path << ": " << result.error_output;
        for (const std::string& entry : scratch.snapshot()) {
            EXPECT_TRUE(entry.starts_with("config/")) << path << " wrote " << entry;
        }
    }
}

TEST(HubProgram, WithoutADisplayReportsTheErrorAndExitsWithOne) {
    test::ScratchFolder scratch;
    const test::ChildResult result = run_hub_program(scratch, {"--capture-ui=shot.png"}, "");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_TRUE(result.error_output.starts_with("Error: the window system could not start: "))
        << result.error_output;
    EXPECT_TRUE(result.error_output.ends_with("\n"));
    EXPECT_FALSE(scratch.exists("shot.png"));
}

// The hub's frames, in this process, recorded by a wrapper around its application object.
class RecordingHub final : public ui::App {
public:
    RecordingHub(HubApp app, std::vector<Clock::time_point>& frames, Clock::duration end_after)
        : window_(std::move(app)), frames_(frames), end_after_(end_after) {}
    void update(ui::Context& context) override {
        if (frames_.empty()) started_ = context.now(), context.request_repaint_after(end_after_);
        frames_.push_back(context.now());
        window_.update(context);
        if (context.now() - started_ >= end_after_) {
            context.send_viewport_command(ui::ViewportCommand::close);
        }
    }

private:
    HubWindow window_;
    std::vector<Clock::time_point>& frames_;
    Clock::duration end_after_;
    Clock::time_point started_;
};

std::vector<Clock::time_point> hub_frames(std::vector<std::string> arguments,
                                          Clock::duration end_after) {
    test::ScratchFolder scratch;
    test::ScopedEnvironment environment;
    environment.set("XDG_CONFIG_HOME", scratch.path());
    std::vector<Clock::time_point> frames;
    auto ran = ui::run(hub_window_options(), [&](ui::Context& context) {
        return std::make_unique<RecordingHub>(create_hub_app(context, arguments), frames,
                                              end_after);
    });
    EXPECT_TRUE(ran) << ran.error();
    return frames;
}

TEST(HubFrames, ComeEverySixteenMillisecondsOnlyWhileACaptureWaits) {
    test::ScratchFolder scratch;
    const auto frames = hub_frames({"--capture-ui=" + scratch.path("shot.png")}, 10s);
    ASSERT_GE(frames.size(), 2u);
    const auto lasted = frames.back() - frames.front();
    EXPECT_GT(lasted, 1s);
    EXPECT_LT(lasted, 3s);  // closed by the capture, long before the test's own end
    // After the start-up frames (slow under sanitizers or load) until the screenshot: a frame
    // about every 16 ms, never sooner (the window system's own events may add one or two).
    std::vector<Clock::duration> gaps;
    for (std::size_t i = 4; i < frames.size() && frames[i] - frames.front() <= 1s; ++i) {
        gaps.push_back(frames[i] - frames[i - 1]);
    }
    ASSERT_GE(gaps.size(), 8u);
    EXPECT_LE(gaps.size(), 1s / 15ms + 2);
    std::ranges::sort(gaps);
    EXPECT_GE(gaps[2], 15ms);
    EXPECT_GE(gaps[gaps.size() / 2], 15ms);
    EXPECT_LT(gaps[gaps.size() / 2], 40ms);
    EXPECT_TRUE(scratch.exists("shot.png"));

    const auto idle = hub_frames({}, 1500ms);
    // Without a capture: the start-up frames (the first and its two settling frames, perhaps one
    // for a window-system event) and the test's own closing frame, nothing in between.
    ASSERT_GE(idle.size(), 2u);
    EXPECT_LE(idle.size(), 6u);
    EXPECT_GE(idle.back() - idle.front(), 1500ms);
}

}  // namespace
}  // namespace sorvel::hub
