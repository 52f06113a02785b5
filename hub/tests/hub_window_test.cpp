// The hub program on the test display: the capture flow end to end, the framework's error, and
// its frames while a capture waits.
#include <gtest/gtest.h>

#include <algorithm>

#include "hub/capture.hpp"
#include "hub/hub_window.hpp"
#include "hub/run_hub.hpp"
#include "testing/base/scoped_environment.hpp"
#include "testing/base/scratch_folder.hpp"
#include "testing/hub/stand_ins.hpp"
#include "testing/hub/studio_fixture.hpp"
#include "testing/images/decode_image.hpp"
#include "testing/processes/child_process.hpp"
#include "testing/scenarios/scenarios.hpp"

namespace sorvel::hub {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Runs the hub program in the scratch folder, with its state kept there as well.
test::ChildResult run_hub_program(const test::ScratchFolder& scratch,
                                  std::vector<std::string> arguments,
                                  std::optional<std::string> display = {}) {
    test::ChildOptions options;
    // In review mode: no installation scan and no catalogue job beside the capture.
    arguments.insert(arguments.begin(), "--hub-review");
    options.arguments = std::move(arguments);
    options.working_folder = scratch.path();
    options.environment["XDG_CONFIG_HOME"] = scratch.path("config");
    options.environment["HOME"] = scratch.path("config");
    // A studio home of its own, which the hub only reads.
    options.environment["SORVEL_STUDIO_HOME"] = scratch.path("config/studio");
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
    // Midnight's panel on the left, its background in the corners on the right.
    for (auto [x, y] : {std::pair{0u, 0u}, {0u, 759u}}) {
        EXPECT_EQ(test::pixel_at(*image, x, y), 0x151825FFu) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{1179u, 0u}, {1179u, 759u}}) {
        EXPECT_EQ(test::pixel_at(*image, x, y), 0x0D0F19FFu) << x << "," << y;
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

// The hub's frames, in this process, recorded by a wrapper around its application object. The
// window closes `end_after` the second frame, which comes once the fonts asked for by the first
// are baked (a second or more on a loaded machine).
class RecordingHub final : public ui::App {
public:
    RecordingHub(HubApp app, std::vector<Clock::time_point>& frames, Clock::duration end_after)
        : window_(std::move(app)), frames_(frames), end_after_(end_after) {}
    void update(ui::Context& context) override {
        frames_.push_back(context.now());
        if (frames_.size() == 1) started_ = context.now() + end_after_;  // not closing yet
        if (frames_.size() == 2)
            started_ = context.now(), context.request_repaint_after(end_after_);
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

// The hub's frames on a studio home of its own, with stand-ins for the library and the jobs.
std::vector<Clock::time_point> hub_frames(std::vector<std::string> arguments,
                                          Clock::duration end_after,
                                          hub::fixtures::StandIns* stand_ins = nullptr) {
    test::ScratchFolder scratch;
    test::ScopedEnvironment environment;
    environment.set("XDG_CONFIG_HOME", scratch.path());
    environment.set("SORVEL_STUDIO_HOME", scratch.path("studio"));
    hub::fixtures::StandIns own;
    hub::fixtures::StandIns& used = stand_ins ? *stand_ins : own;
    std::vector<Clock::time_point> frames;
    auto ran = ui::run(hub_window_options(), [&](ui::Context& context) {
        return std::make_unique<RecordingHub>(create_hub_app(context, arguments, used.services()),
                                              frames, end_after);
    });
    EXPECT_TRUE(ran) << ran.error();
    return frames;
}

TEST(HubFrames, ComeEverySixteenMillisecondsOnlyWhileACaptureWaits) {
    test::ScratchFolder scratch;
    // In review mode no start-up job runs, whose spinner would ask for every frame.
    const auto frames =
        hub_frames({"--hub-review", "--capture-ui=" + scratch.path("shot.png")}, 10s);
    ASSERT_GE(frames.size(), 3u);
    const auto lasted = frames.back() - frames.front();
    const auto baked = frames[1] - frames.front();
    EXPECT_GT(lasted, 1s);
    EXPECT_LT(lasted, baked + 3s);  // closed by the capture, long before the test's own end
    // Between the start-up bake and the screenshot (asked for more than a second after
    // creation): a frame about every 16 ms (the window system's own events may add a few).
    // When the bake took most of that second, too few frames are left to judge.
    std::vector<Clock::duration> gaps;
    // The start-up's own frames (the bake's settling frames, window events) are left out.
    for (std::size_t i = 4; i < frames.size(); ++i) {
        if (frames[i] - frames[1] >= 100ms && frames[i] - frames.front() <= 1s) {
            gaps.push_back(frames[i] - frames[i - 1]);
        }
    }
    if (gaps.size() >= 15) {
        std::ranges::sort(gaps);
        EXPECT_GE(gaps[gaps.size() / 2], 15ms);
        EXPECT_LT(gaps[gaps.size() / 2], 30ms);
        EXPECT_LT(gaps.back(), 100ms);
    }
    EXPECT_TRUE(scratch.exists("shot.png"));

    const auto idle = hub_frames({"--hub-review"}, 1500ms);
    // Without a capture: the start-up frames (the first and its two settling frames, perhaps one
    // for a window-system event) and the test's own closing frame, nothing in between.
    ASSERT_GE(idle.size(), 2u);
    EXPECT_LE(idle.size(), 6u);
    EXPECT_GE(idle.back() - idle[1], 1500ms);
}

TEST(HubFrames, ComeAtLeastEvery100MillisecondsWhileAJobRuns) {
    hub::fixtures::StandIns stand_ins;  // the start-up job never ends
    const auto frames = hub_frames({}, 1500ms, &stand_ins);
    ASSERT_EQ(stand_ins.starts, 1);
    std::vector<Clock::duration> gaps;
    ASSERT_GE(frames.size(), 2u);
    for (std::size_t i = 2; i < frames.size(); ++i) {
        const auto since = frames[i] - frames[1];
        if (since >= 200ms && since <= 1300ms) gaps.push_back(frames[i] - frames[i - 1]);
    }
    ASSERT_GE(gaps.size(), 9u);
    EXPECT_LT(*std::ranges::max_element(gaps), 150ms);
}

// An opaque colour as the images' 0xRRGGBBAA.
constexpr std::uint32_t opaque(std::uint32_t rgb) {
    return rgb << 8 | 0xFF;
}

struct Probe {
    const char* what;
    std::uint32_t x, y;
    std::uint32_t colour;  // 0xRRGGBB
};

void check_probes(const ui::RgbaImage& image, std::initializer_list<Probe> probes) {
    ASSERT_EQ(image.width, 1180u);
    ASSERT_EQ(image.height, 760u);
    for (const Probe& probe : probes) {
        EXPECT_EQ(test::pixel_at(image, probe.x, probe.y), opaque(probe.colour))
            << probe.what << " at " << probe.x << "," << probe.y << std::hex;
    }
}

// The product's own capture on a studio home prepared with the variant's files, in review mode.
struct StartUp {
    ui::RgbaImage image;
    std::string settings_before, settings_after;
};

StartUp capture_start_up(std::string_view variant) {
    test::ScratchFolder scratch;
    scratch.make_folder("studio");
    scratch.make_folder("user");
    hub::fixtures::write_studio_fixture(scratch.path("studio"), variant);
    StartUp start_up;
    start_up.settings_before = scratch.read("studio/studio-settings.json");
    test::ChildOptions options;
    options.arguments = {"--hub-review", "--capture-ui=" + scratch.path("shot.png")};
    options.environment["SORVEL_STUDIO_HOME"] = scratch.path("studio");
    options.environment["HOME"] = scratch.path("user");
    options.environment["XDG_CONFIG_HOME"] = scratch.path("user");
    const test::ChildResult result = test::run_child(SORVEL_HUB_PROGRAM, std::move(options));
    EXPECT_EQ(result.exit_code, 0) << result.error_output;
    if (auto image = test::decode_image(scratch.read("shot.png"))) start_up.image = *image;
    start_up.settings_after = scratch.read("studio/studio-settings.json");
    return start_up;
}

constexpr Probe midnight_probes[] = {
    {"sidebar", 190, 320, 0x151825},
    {"sidebar's edge", 217, 400, 0x151825},
    {"background", 1152, 720, 0x0D0F19},  // below the projects of the prepared library
    {"beside the sidebar", 223, 400, 0x0D0F19},
    {"selected navigation", 192, 158, 0x3B3A60},
};

TEST(HubStartUp, MidnightByDefault) {
    const StartUp start_up = capture_start_up("midnight");
    for (const Probe& probe : midnight_probes) check_probes(start_up.image, {probe});
}

TEST(HubStartUp, LightAtScale16AndCompactFromThePreferencesFile) {
    const StartUp start_up = capture_start_up("light-compact");
    check_probes(start_up.image,
                 {{"sidebar", 304, 512, 0xF7F8FB},
                  {"scaled sidebar's edge", 349, 400, 0xF7F8FB},
                  {"background", 1152, 720, 0xE7EAF0},
                  {"beside the scaled sidebar", 356, 400, 0xE7EAF0},
                  {"selected navigation", 307, 246, 0xD0DCF2},
                  {"Add project, where the narrowed search field ends", 780, 225, 0xFFFFFF}});
}

TEST(HubStartUp, InvalidPreferencesStartInMidnightAtScaleOneAndStayAsTheyWere) {
    const StartUp start_up = capture_start_up("invalid");
    for (const Probe& probe : midnight_probes) check_probes(start_up.image, {probe});
    EXPECT_NE(start_up.settings_before.find("\"ui_scale\": 3.0"), std::string::npos);
    EXPECT_EQ(start_up.settings_after, start_up.settings_before);
}

// What the editor versions page's scenarios show (Midnight): cards in `surface` with a `border`
// outline, enabled and disabled buttons.
std::vector<Probe> versions_probes(std::string_view scenario) {
    if (scenario == "versions-empty") {
        return {{"no installation card", 700, 270, 0x0D0F19},
                {"Check releases enabled", 480, 160, 0x1F2334}};
    }
    if (scenario == "versions-two") {
        return {{"first installation card", 700, 270, 0x1F2334},
                {"its outline", 253, 300, 0x2A2F43},
                {"space between the cards", 700, 320, 0x0D0F19},
                {"second installation card", 700, 380, 0x1F2334}};
    }
    if (scenario == "versions-releases-end") {
        return {{"Installed, disabled", 340, 412, 0x3F3B66},
                {"Install version, enabled", 355, 550, 0xA18FFF},
                {"Install version of project format 2, disabled", 355, 690, 0x3F3B66}};
    }
    if (scenario == "versions-job") {
        return {{"Check releases disabled", 480, 236, 0x181B29},
                {"Install version disabled", 355, 700, 0x3F3B66}};
    }
    return {};
}

// Every review scenario runs the hub's own frame update to its capture.
TEST(HubScenarios, EachIsCapturedAtTheWindowsSize) {
    for (std::string_view scenario : hub::fixtures::scenario_names) {
        test::ScratchFolder scratch;
        test::ScopedEnvironment environment;
        environment.set("XDG_CONFIG_HOME", scratch.path());
        environment.set("SORVEL_STUDIO_HOME", scratch.path("studio"));
        scratch.make_folder("studio");
        hub::fixtures::write_studio_fixture(scratch.path("studio"), "midnight");
        const auto ran = hub::fixtures::run_scenario(scenario, scratch.path("shot.png"));
        ASSERT_TRUE(ran) << ran.error();
        auto image = test::decode_image(scratch.read("shot.png"));
        ASSERT_TRUE(image) << scenario;
        // Left of the settings window, which opens over the panels' middle.
        check_probes(*image, {{"sidebar", 100, 400, 0x151825}});
        // The selected page's button.
        const bool versions = scenario == "versions" || scenario.starts_with("versions-");
        const std::uint32_t selected_y = scenario == "news" ? 250 : versions ? 204 : 158;
        check_probes(*image, {{"selected navigation", 150, selected_y, 0x3B3A60}});
        for (const Probe& probe : versions_probes(scenario)) {
            check_probes(*image, {probe});
        }
    }
}

}  // namespace
}  // namespace sorvel::hub
