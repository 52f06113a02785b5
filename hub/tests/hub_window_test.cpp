// The hub on the test display: the capture flow end to end in the program and the framework's
// error; in this process on the test's time, its frames, its start-up and its review scenarios.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>

#include "hub/capture.hpp"
#include "hub/hub_window.hpp"
#include "hub/run_hub.hpp"
#include "hub/sidebar.hpp"
#include "testing/base/scoped_environment.hpp"
#include "testing/base/scratch_folder.hpp"
#include "testing/hub/stand_ins.hpp"
#include "testing/hub/studio_fixture.hpp"
#include "testing/images/decode_image.hpp"
#include "testing/processes/child_process.hpp"
#include "testing/scenarios/scenarios.hpp"
#include "testing/window/stepped_time.hpp"
#include "ui/frame_schedule.hpp"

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

// The capture flow end to end in the program: the only window test that waits in real time,
// since the program's capture waits its real second before the screenshot. The image formats
// are the image encoder's (ui's image file tests); here: a relative path taken from the working
// folder, its missing folders made, the whole window with its background filled.
TEST(HubCapture, TheProgramSavesTheWholeWindowIntoMissingFoldersAfterASecondAndExits) {
    test::ScratchFolder scratch;
    const Clock::time_point start = Clock::now();
    const test::ChildResult result = run_hub_program(scratch, {"--capture-ui=a/b/shot.png"});
    EXPECT_EQ(result.exit_code, 0) << result.error_output;
    EXPECT_GT(Clock::now() - start, capture_delay);
    auto image = test::decode_image(scratch.read("a/b/shot.png"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 1180u);
    EXPECT_EQ(image->height, 760u);
    // Midnight's panel on the left, its background in the corners on the right.
    for (auto [x, y] : {std::pair{0u, 0u}, {0u, 759u}}) {
        EXPECT_EQ(test::pixel_at(*image, x, y), 0x151825FFu) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{1179u, 0u}, {1179u, 759u}}) {
        EXPECT_EQ(test::pixel_at(*image, x, y), 0x0D0F19FFu) << x << "," << y;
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

// What the hub's window showed: each frame's time, and where its last frame put the side panel
// (the toolkit's window "Sidebar"), in the image's pixels.
struct HubFrameLog {
    std::vector<Clock::time_point> frames;
    ImRect sidebar;
};

// The hub's window in this process on the test's time, as the program runs it (with the
// studio's services unless a test gives stand-ins), its frames logged.
class RecordingHub final : public ui::App {
public:
    RecordingHub(HubApp app, HubFrameLog& log) : window_(std::move(app)), log_(log) {}
    void update(ui::Context& context) override {
        log_.frames.push_back(context.now());
        window_.update(context);
        if (const ImGuiWindow* sidebar = ImGui::FindWindowByName("Sidebar")) {
            const float ppp = context.pixels_per_point();
            log_.sidebar = ImRect(sidebar->Pos.x * ppp, sidebar->Pos.y * ppp,
                                  (sidebar->Pos.x + sidebar->Size.x) * ppp,
                                  (sidebar->Pos.y + sidebar->Size.y) * ppp);
        }
    }

private:
    HubWindow window_;
    HubFrameLog& log_;
};

HubFrameLog log_hub_here(const std::vector<std::string>& arguments, test::SteppedTime& time,
                         HubServices services = studio_services()) {
    const ui::FrameDriver driver = time.driver();
    services.clock = driver.clock;
    HubFrameLog log;
    auto ran = ui::run(
        hub_window_options(),
        [&](ui::Context& context) {
            return std::make_unique<RecordingHub>(
                create_hub_app(context, arguments, std::move(services)), log);
        },
        driver);
    EXPECT_TRUE(ran) << ran.error();
    return log;
}

// The frames' times of log_hub_here().
std::vector<Clock::time_point> run_hub_here(const std::vector<std::string>& arguments,
                                            test::SteppedTime& time,
                                            HubServices services = studio_services()) {
    return log_hub_here(arguments, time, std::move(services)).frames;
}

// The hub's state and the studio home in a scratch folder.
struct HubHome {
    test::ScratchFolder scratch;
    test::ScopedEnvironment environment;
    HubHome() {
        environment.set("XDG_CONFIG_HOME", scratch.path("config"));
        environment.set("HOME", scratch.path("config"));
        environment.set("SORVEL_STUDIO_HOME", scratch.path("config/studio"));
    }
};

TEST(HubCapture, UnsavablePathsWriteNothingAndTheWindowStillCloses) {
    for (const char* name : {"", "/", "shot.gif"}) {
        HubHome home;
        const std::string path = *name && *name != '/' ? home.scratch.path(name) : name;
        test::SteppedTime time;
        run_hub_here({"--hub-review", "--capture-ui=" + path}, time);
        // Closed by the capture, not ended by the test.
        EXPECT_FALSE(time.ended_idle || time.ended_at_limit) << path;
        for (const std::string& entry : home.scratch.snapshot()) {
            EXPECT_TRUE(entry.starts_with("config/")) << path << " wrote " << entry;
        }
    }
}

// The shortest time between frames on the test display.
Clock::duration frame_interval() {
    return ui::FrameSchedule::frame_interval_for(60);
}

TEST(HubFrames, ComeOneIntervalApartWhileACaptureWaitsUntilTheScreenshot) {
    HubHome home;
    test::SteppedTime time;
    // In review mode no start-up job runs, whose spinner would ask for every frame.
    const auto frames =
        run_hub_here({"--hub-review", "--capture-ui=" + home.scratch.path("shot.png")}, time);
    EXPECT_FALSE(time.ended_idle || time.ended_at_limit);  // closed by the capture
    EXPECT_TRUE(home.scratch.exists("shot.png"));
    // A frame every 16 ms (at the display's shortest interval, which is longer) from the start;
    // the screenshot is asked for by the first frame more than a second after start-up and
    // arrives with the next, which closes the window.
    const Clock::duration step =
        std::max<Clock::duration>(capture_frame_interval, frame_interval());
    const std::size_t asking = static_cast<std::size_t>(capture_delay / step) + 1;
    ASSERT_EQ(frames.size(), asking + 2);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i] - time.start, static_cast<int>(i) * step) << i;
    }
    EXPECT_LE(frames[asking - 1] - time.start, capture_delay);
    EXPECT_GT(frames[asking] - time.start, capture_delay);
}

TEST(HubFrames, NoneComeWhileTheHubIsIdle) {
    HubHome home;
    test::SteppedTime time;
    const auto frames = run_hub_here({"--hub-review"}, time);
    // The start-up frames (the first and its two settling frames); then nothing is wanted.
    EXPECT_TRUE(time.ended_idle);
    ASSERT_EQ(frames.size(), 3u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i] - time.start, static_cast<int>(i) * frame_interval()) << i;
    }
}

TEST(HubFrames, ComeAtLeastEvery100MillisecondsWhileAJobRuns) {
    HubHome home;
    hub::fixtures::StandIns stand_ins;  // the start-up job never ends
    test::SteppedTime time;
    time.limit = 1500ms;
    const auto frames = run_hub_here({}, time, stand_ins.services());
    ASSERT_EQ(stand_ins.starts, 1);
    EXPECT_TRUE(time.ended_at_limit);  // the job still running
    ASSERT_GE(frames.size(), 15u);
    EXPECT_EQ(frames.front(), time.start);
    EXPECT_GT(frames.back() - time.start, 1400ms);
    for (std::size_t i = 1; i < frames.size(); ++i) {
        EXPECT_LE(frames[i] - frames[i - 1], 100ms) << i;
    }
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
    ImRect sidebar;  // in pixels
    std::string settings_before, settings_after;
};

StartUp capture_start_up(std::string_view variant) {
    HubHome home;
    test::ScratchFolder& scratch = home.scratch;
    scratch.make_folder("config/studio");
    hub::fixtures::write_studio_fixture(scratch.path("config/studio"), variant);
    StartUp start_up;
    start_up.settings_before = scratch.read("config/studio/studio-settings.json");
    test::SteppedTime time;
    start_up.sidebar =
        log_hub_here({"--hub-review", "--capture-ui=" + scratch.path("shot.png")}, time).sidebar;
    if (auto image = test::decode_image(scratch.read("shot.png"))) start_up.image = *image;
    start_up.settings_after = scratch.read("config/studio/studio-settings.json");
    return start_up;
}

// The side panel spans the window's height from its left edge, `width` pixels wide, in its fill
// up to its right edge, the page's background right of it.
void check_sidebar(const StartUp& start_up, float width, std::uint32_t fill,
                   std::uint32_t background) {
    EXPECT_FLOAT_EQ(start_up.sidebar.Min.x, 0);
    EXPECT_FLOAT_EQ(start_up.sidebar.Min.y, 0);
    EXPECT_FLOAT_EQ(start_up.sidebar.Max.x, width);
    EXPECT_FLOAT_EQ(start_up.sidebar.Max.y, 760);
    const auto edge = static_cast<std::uint32_t>(start_up.sidebar.Max.x);
    check_probes(start_up.image, {{"sidebar's edge", edge - 3, 400, fill},
                                  {"beside the sidebar", edge + 3, 400, background}});
}

constexpr Probe midnight_probes[] = {
    {"sidebar", 190, 320, 0x151825},
    {"background", 1152, 720, 0x0D0F19},  // below the projects of the prepared library
    {"selected navigation", 192, 158, 0x3B3A60},
};

TEST(HubStartUp, MidnightByDefault) {
    const StartUp start_up = capture_start_up("midnight");
    for (const Probe& probe : midnight_probes) check_probes(start_up.image, {probe});
    check_sidebar(start_up, sidebar_width, 0x151825, 0x0D0F19);
}

TEST(HubStartUp, LightAtScale16AndCompactFromThePreferencesFile) {
    const StartUp start_up = capture_start_up("light-compact");
    check_probes(start_up.image,
                 {{"sidebar", 304, 512, 0xF7F8FB},
                  {"background", 1152, 720, 0xE7EAF0},
                  {"selected navigation", 307, 246, 0xD0DCF2},
                  {"Add project, where the narrowed search field ends", 780, 225, 0xFFFFFF}});
    check_sidebar(start_up, sidebar_width * 1.6f, 0xF7F8FB, 0xE7EAF0);
}

TEST(HubStartUp, InvalidPreferencesStartInMidnightAtScaleOneAndStayAsTheyWere) {
    const StartUp start_up = capture_start_up("invalid");
    for (const Probe& probe : midnight_probes) check_probes(start_up.image, {probe});
    check_sidebar(start_up, sidebar_width, 0x151825, 0x0D0F19);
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
class HubScenarios : public testing::TestWithParam<std::string_view> {};

TEST_P(HubScenarios, IsCapturedAtTheWindowsSize) {
    const std::string_view scenario = GetParam();
    test::ScratchFolder scratch;
    test::ScopedEnvironment environment;
    environment.set("XDG_CONFIG_HOME", scratch.path());
    environment.set("SORVEL_STUDIO_HOME", scratch.path("studio"));
    scratch.make_folder("studio");
    hub::fixtures::write_studio_fixture(scratch.path("studio"), "midnight");
    test::SteppedTime time;
    const ui::FrameDriver driver = time.driver();
    const auto ran = hub::fixtures::run_scenario(scenario, scratch.path("shot.png"), &driver);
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

INSTANTIATE_TEST_SUITE_P(Each, HubScenarios, testing::ValuesIn(hub::fixtures::scenario_names),
                         [](const testing::TestParamInfo<std::string_view>& info) {
                             std::string name(info.param);
                             std::ranges::replace(name, '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace sorvel::hub
