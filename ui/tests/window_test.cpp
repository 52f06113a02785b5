// The window framework on a real window: frames on demand (on a clock the test holds), zoom,
// screenshots and the persisted user-interface state.
#include <gtest/gtest.h>

#include <functional>

#include "core/platform/files.hpp"
#include "testing/base/scoped_environment.hpp"
#include "testing/base/scratch_folder.hpp"
#include "testing/images/decode_image.hpp"
#include "testing/window/stepped_time.hpp"
#include "ui/app.hpp"
#include "ui/frame_schedule.hpp"
#include "ui/image_file.hpp"

namespace sorvel::ui {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// An application whose frames a test describes; it records when each frame began.
class ProbeApp : public App {
public:
    using Frame = std::function<void(ProbeApp&, Context&)>;
    explicit ProbeApp(Frame frame) : frame_(std::move(frame)) {}

    void update(Context& context) override {
        frames.push_back(context.now());
        frame_(*this, context);
    }

    std::vector<Clock::time_point> frames;

private:
    Frame frame_;
};

// Each test keeps its user-interface state in a scratch folder.
class WindowTest : public testing::Test {
protected:
    WindowTest() { environment.set("XDG_CONFIG_HOME", scratch.path()); }

    // Runs a 1180 × 760 window on the test's time until the probe closes it or it falls idle;
    // returns the frames' times.
    std::vector<Clock::time_point> run_probe(ProbeApp::Frame frame, float zoom = 1.0f) {
        std::vector<Clock::time_point> frames;
        WindowOptions options{"sorvel-ui-test", 1180, 760, 920, 600};
        auto ran = run(
            options,
            [&](Context& context) {
                context.set_zoom(zoom);
                return std::make_unique<ProbeApp>([&, frame](ProbeApp& probe, Context& c) {
                    frame(probe, c);
                    frames = probe.frames;
                });
            },
            time.driver());
        EXPECT_TRUE(ran) << ran.error();
        return frames;
    }

    // The shortest time between frames on the test display (at most a sixtieth of a second).
    static Clock::duration interval() { return FrameSchedule::frame_interval_for(60); }

    test::ScratchFolder scratch;
    test::ScopedEnvironment environment;
    test::SteppedTime time;
};

// Start-up draws the first frame and its two settling frames, one interval apart (the window
// system's events ask for none on the test's time).
TEST_F(WindowTest, StartUpDrawsThreeFramesThenNothing) {
    const auto frames = run_probe([](ProbeApp&, Context&) {});
    EXPECT_EQ(frames,
              (std::vector{time.start, time.start + interval(), time.start + 2 * interval()}));
    EXPECT_TRUE(time.ended_idle);
}

TEST_F(WindowTest, AnIdleWindowDrawsNothingUntilTheFrameItAskedFor) {
    const auto frames = run_probe([](ProbeApp&, Context& context) {
        if (context.frame_count() == 0) context.request_repaint_after(2500ms);
    });
    EXPECT_EQ(frames, (std::vector{time.start, time.start + interval(), time.start + 2 * interval(),
                                   time.start + 2500ms}));
    EXPECT_TRUE(time.ended_idle);
}

TEST_F(WindowTest, ARequestedFrameComesAfterItsDelayAndTheEarliestRequestCounts) {
    const auto frames = run_probe([](ProbeApp&, Context& context) {
        if (context.frame_count() == 0) context.request_repaint_after(600ms);
        if (context.frame_count() == 3) {
            context.request_repaint_after(400ms);
            context.request_repaint_after(100ms);
        }
    });
    const Clock::time_point asked = time.start + 600ms;
    EXPECT_EQ(frames, (std::vector{time.start, time.start + interval(), time.start + 2 * interval(),
                                   asked, asked + 100ms}));
    EXPECT_TRUE(time.ended_idle);
}

TEST_F(WindowTest, FramesAskedForAtOnceComeOneIntervalApart) {
    const auto frames = run_probe([](ProbeApp&, Context& context) {
        if (context.frame_count() < 9) context.request_repaint();
    });
    ASSERT_EQ(frames.size(), 10u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i], time.start + static_cast<int>(i) * interval()) << i;
    }
}

TEST_F(WindowTest, TheToolkitsTimeFollowsTheLoopsClock) {
    std::vector<double> toolkit_times;
    run_probe([&](ProbeApp&, Context& context) {
        toolkit_times.push_back(ImGui::GetTime());
        if (context.frame_count() == 0) context.request_repaint_after(2s);
    });
    ASSERT_EQ(toolkit_times.size(), 4u);
    // The first frame counts as one interval; the frame asked for comes two seconds after it.
    EXPECT_NEAR(toolkit_times.back() - toolkit_times.front(), 2.0, 1e-3);
}

struct Capture {
    RgbaImage image;
    float pixels_per_point = 0.0f;
};

class ZoomTest : public WindowTest, public testing::WithParamInterface<float> {};

// Fills the rectangle from (0, 0) to (100, 60) points in red, asks for a screenshot in the first
// frame and closes with the image it receives in the next.
TEST_P(ZoomTest, ScalesTheContentAndKeepsTheImageSize) {
    const float zoom = GetParam();
    Capture capture;
    run_probe(
        [&](ProbeApp&, Context& context) {
            ImGui::GetBackgroundDrawList()->AddRectFilled({0, 0}, {100, 60},
                                                          IM_COL32(255, 0, 0, 255));
            // Text for the eye: it scales with the zoom as well.
            ImGui::SetNextWindowPos({200, 100});
            ImGui::SetNextWindowSize({300, 120});
            ImGui::Begin("Zoomed window", nullptr, ImGuiWindowFlags_NoSavedSettings);
            ImGui::TextUnformatted("Text at 13 points");
            ImGui::End();
            if (context.frame_count() == 0) {
                context.send_viewport_command(ViewportCommand::screenshot);
            } else if (const RgbaImage* shot = context.screenshot()) {
                capture = {*shot, context.pixels_per_point()};
                context.send_viewport_command(ViewportCommand::close);
            }
        },
        zoom);
    const RgbaImage& image = capture.image;
    ASSERT_EQ(image.width, 1180u);
    ASSERT_EQ(image.height, 760u);
    EXPECT_FLOAT_EQ(capture.pixels_per_point, zoom);
    if (auto keep = platform::environment_variable("SORVEL_KEEP_CAPTURES")) {
        (void)save_image(platform::join_path(*keep, "zoom-" + std::to_string(zoom) + ".png"),
                         image);
    }
    const std::uint32_t red = 0xFF0000FF, background = 0x0C0C0CFF;
    const auto right = static_cast<std::uint32_t>(100 * zoom),
               bottom = static_cast<std::uint32_t>(60 * zoom);
    // Rows come top first: the rectangle is at the top left.
    EXPECT_EQ(test::pixel_at(image, 2, 2), red);
    EXPECT_EQ(test::pixel_at(image, right - 2, bottom - 2), red);
    EXPECT_EQ(test::pixel_at(image, right + 2, 2), background);
    EXPECT_EQ(test::pixel_at(image, 2, bottom + 2), background);
    EXPECT_EQ(test::pixel_at(image, 2, image.height - 3), background);
}

INSTANTIATE_TEST_SUITE_P(Zoom, ZoomTest, testing::Values(1.0f, 1.25f, 1.6f));

TEST_F(WindowTest, KeepsTheUserInterfaceStateAtExit) {
    run_probe([](ProbeApp&, Context& context) {
        ImGui::Begin("Probe window");
        ImGui::TextUnformatted("probe");
        ImGui::End();
        if (context.frame_count() >= 2) context.send_viewport_command(ViewportCommand::close);
    });
    const std::string state = scratch.read("sorvel-ui-test/ui-state.ini");
    EXPECT_NE(state.find("[Window][Probe window]"), std::string::npos) << state;
}

TEST_F(WindowTest, FailsWithoutADisplay) {
    environment.unset("DISPLAY");
    bool created = false;
    auto ran = run({"sorvel-ui-test", 300, 200}, [&](Context&) -> std::unique_ptr<App> {
        created = true;
        return nullptr;
    });
    ASSERT_FALSE(ran);
    EXPECT_TRUE(ran.error().starts_with("the window system could not start: ")) << ran.error();
    EXPECT_FALSE(created);
}

}  // namespace
}  // namespace sorvel::ui
