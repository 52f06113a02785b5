// Captures of the settings window on a real window, one per scenario: every section with the
// defaults, Appearance after choosing "Light", Workflow with snapshots off, Projects & versions
// with "Release service" open, Media & diagnostics with and without an FFmpeg path, and the
// status "Preferences saved". The PNGs stay in the build folder for review; pixel probes pin
// the fills.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "core/platform/files.hpp"
#include "kit/fonts.hpp"
#include "kit/settings_window.hpp"
#include "kit/theme_application.hpp"
#include "look/studio_style.hpp"
#include "testing/base/scratch_folder.hpp"
#include "testing/studio/fake_file_dialogs.hpp"
#include "testing/window/stepped_time.hpp"
#include "ui/app.hpp"
#include "ui/image_file.hpp"

namespace sorvel::studio_ui {
namespace {

// Each test names a Scenario and the theme it expects, and check hands the scenario to capture,
// which opens a real window through ui::run. There ScenarioApp draws the settings window, asks for
// a screenshot once the layout has had some frames to settle, stores it in the Shot and closes.
// check then saves the picture and compares the window's rectangle and two pixels with the theme.
// Sizes and positions are in points; rgb_at converts them to the picture's pixels.
constexpr float host_width = 1280;
constexpr float host_height = 800;

// capture calls `prepare` without testing it, so the default does nothing instead of being empty;
// calling an empty std::function would throw.
struct Scenario {
    const char* name = "";
    SettingsSection section = SettingsSection::Appearance;
    std::function<void(studio::Preferences&)> prepare = [](studio::Preferences&) {};
    std::string status;
    bool open_release_service = false;
};

Scenario scenario(const char* name, SettingsSection section,
                  std::function<void(studio::Preferences&)> prepare = {}) {
    Scenario result;
    result.name = name;
    result.section = section;
    // An omitted argument arrives as an empty function and must not replace the default that does
    // nothing.
    if (prepare) result.prepare = std::move(prepare);
    return result;
}

// Opens the collapsing header "Release service" of the content column, as a click would.
void open_release_service() {
    // ImGui appends an ID to a child window's name, so only the start of the name can be matched.
    for (ImGuiWindow* window : GImGui->Windows) {
        if (std::string_view(window->Name).starts_with("Studio settings/content")) {
            // ImGui keeps a header's open state under its ID, which is hashed from the label with
            // the enclosing ID as seed: window, then card, then header. Both labels must match the
            // drawn ones letter for letter, or the value lands under a key that no header reads.
            const ImGuiID card = ImHashStr("EDITOR INSTALLATIONS", 0, window->ID);
            window->StateStorage.SetInt(ImHashStr("Release service", 0, card), 1);
        }
    }
}

struct Shot {
    ui::RgbaImage image;
    ImRect window;  // the settings window's rectangle, in points
};

Shot capture(const Scenario& scenario) {
    Shot shot;
    // Becomes the configuration folder before the run starts, so the user's own configuration
    // there cannot influence the picture. It is declared first and so outlives the run.
    sorvel::test::ScratchFolder state_folder;
    ::setenv("XDG_CONFIG_HOME", state_folder.path().c_str(), 1);
    // Holds the scenario and the Shot by reference; both outlive ui::run, while the preferences
    // are the app's own.
    class ScenarioApp : public ui::App {
    public:
        ScenarioApp(const Scenario& scenario, studio::Preferences preferences, Shot& out,
                    platform::MonotonicClock clock)
            : scenario_(scenario),
              preferences_(std::move(preferences)),
              out_(out),
              clock_(std::move(clock)) {
            state_.open = true;
            state_.section = scenario.section;
            state_.status = scenario.status;
        }
        void update(ui::Context& context) override {
            // The hub's background behind the window.
            ImGui::GetBackgroundDrawList()->AddRectFilled(
                {0, 0}, {host_width, host_height},
                IM_COL32(load_active_palette(context).background.r,
                         load_active_palette(context).background.g,
                         load_active_palette(context).background.b, 255));
            // The content column must already be in ImGui's window list to be found. Setting the
            // state before the window is drawn shows the header open in this same frame.
            if (scenario_.open_release_service && context.frame_count() == 1) {
                open_release_service();
            }
            // Saving is not allowed here, so no scenario writes preferences or changes its status
            // by a save.
            show_settings_window(state_, context, preferences_, false, {clock_, dialogs_});
            if (ImGuiWindow* window = ImGui::FindWindowByName("Studio settings")) {
                out_.window = window->Rect();
            }
            // The picture arrives in a later frame than the request. Comparing the count with 5
            // exactly asks once, and the app keeps drawing until the picture is there.
            if (const ui::RgbaImage* image = context.screenshot()) {
                out_.image = *image;
                context.send_viewport_command(ui::ViewportCommand::close);
            } else if (context.frame_count() == 5) {
                context.send_viewport_command(ui::ViewportCommand::screenshot);
            }
            // Without input nothing else would ask for frames, and the count has to reach 5 and
            // the picture has to arrive.
            context.request_repaint();
        }
        // A remembered window position would break the check of the default place.
        bool persist_ui_state() const override { return false; }

    private:
        const Scenario& scenario_;
        studio::Preferences preferences_;
        Shot& out_;
        SettingsWindowState state_;
        platform::MonotonicClock clock_;
        sorvel::test::FakeFileDialogs dialogs_;
    };
    sorvel::test::SteppedTime time;
    // The driver and the settings window share this one stepped clock.
    const ui::FrameDriver driver = time.driver();
    const auto ran = ui::run(
        {"sorvel-settings-captures", host_width, host_height},
        [&](ui::Context& context) {
            install_ui_fonts(context);
            // Fixed folders keep the pictures independent of the machine's home. `prepare` runs
            // after the defaults so that it can override them, and before they are applied so that
            // a chosen theme reaches the interface.
            studio::Preferences preferences = studio::make_default_preferences();
            preferences.install_root = "/home/ana/.sorvel/editors";
            preferences.projects_root = "/home/ana/Documents/Sorvel Projects";
            scenario.prepare(preferences);
            apply_preferences_to_interface(context, preferences);
            return std::make_unique<ScenarioApp>(scenario, std::move(preferences), shot,
                                                 driver.clock);
        },
        driver);
    EXPECT_TRUE(ran) << ran.error();
    return shot;
}

// Packs the pixel at a point as 0xRRGGBB and ignores alpha. The point must lie inside the picture.
// With a picture 2560 wide the scale is 2, so point (40, 400) reads pixel (80, 800). One scale,
// taken from the width, serves both axes.
std::uint32_t rgb_at(const ui::RgbaImage& image, float x, float y) {
    const float scale = static_cast<float>(image.width) / host_width;
    const auto px_x = static_cast<std::uint32_t>(x * scale);
    const auto px_y = static_cast<std::uint32_t>(y * scale);
    const std::uint8_t* px = &image.pixels[(std::size_t(px_y) * image.width + px_x) * 4];
    return std::uint32_t(px[0]) << 16 | std::uint32_t(px[1]) << 8 | px[2];
}

// Packs as rgb_at does, so the two compare directly: {0x10, 0x20, 0x30} gives 0x102030.
std::uint32_t rgb(const studio::Rgb& c) {
    return std::uint32_t(c[0]) << 16 | std::uint32_t(c[1]) << 8 | c[2];
}

void check(const Scenario& scenario, const studio::Theme& theme) {
    const Shot shot = capture(scenario);
    ASSERT_GT(shot.image.width, 0u);
    const std::string path =
        platform::join_path(SORVEL_GALLERY_DIR, std::string("settings-") + scenario.name + ".png");
    // Saved before the probes, so a failed probe still leaves its picture to look at.
    const auto saved = ui::save_image(path, shot.image);
    EXPECT_TRUE(saved) << saved.error();

    // The settings window: at its default place and size (820 x 600 of content, 16 of padding).
    EXPECT_FLOAT_EQ(shot.window.Min.x, host_width / 2 - 430);
    // On the 1280 x 800 host the corner is at (210, 70), which leaves the background probe at x =
    // 40 well to the left of the window.
    EXPECT_FLOAT_EQ(shot.window.Min.y, host_height / 2 - 330);
    EXPECT_FLOAT_EQ(shot.window.GetWidth(), 820 + 32);
    // The hub's background beside the window, the window's own fill (`surface`) near its
    // bottom-left corner, inside the padding.
    EXPECT_EQ(rgb_at(shot.image, 40, 400), rgb(theme.background)) << scenario.name;
    // 12 points up clears the rounded corner, whose radius is 10.
    EXPECT_EQ(rgb_at(shot.image, shot.window.Min.x + 6, shot.window.Max.y - 12), rgb(theme.surface))
        << scenario.name;
}

const studio::Theme& midnight() {
    return studio::theme_presets()[0];
}

TEST(SettingsCaptures, Appearance) {
    check(scenario("appearance", SettingsSection::Appearance), midnight());
}

TEST(SettingsCaptures, AppearanceAfterChoosingLight) {
    // The same preset is chosen and expected, so the probes show that the choice reached both
    // fills.
    check(scenario("appearance-light", SettingsSection::Appearance,
                   [](auto& p) { p.appearance.active = studio::theme_presets()[2]; }),
          studio::theme_presets()[2]);
}

TEST(SettingsCaptures, Workflow) {
    check(scenario("workflow", SettingsSection::Workflow), midnight());
}

TEST(SettingsCaptures, WorkflowWithSnapshotsOff) {
    check(scenario("workflow-snapshots-off", SettingsSection::Workflow,
                   [](auto& p) { p.autosave = false; }),
          midnight());
}

TEST(SettingsCaptures, ProjectsAndVersions) {
    check(scenario("projects", SettingsSection::ProjectsAndVersions), midnight());
}

TEST(SettingsCaptures, ProjectsAndVersionsWithReleaseServiceOpen) {
    Scenario open = scenario("projects-release-service", SettingsSection::ProjectsAndVersions);
    open.open_release_service = true;
    check(open, midnight());
}

TEST(SettingsCaptures, MediaWithoutAnFfmpegPath) {
    check(scenario("media", SettingsSection::Media), midnight());
}

TEST(SettingsCaptures, MediaWithAnFfmpegPathThatIsNotUnicode) {
    // The byte E9 starts a three-byte sequence in UTF-8, but an "o" follows, so the path is not
    // valid UTF-8. The escape ends before the "o", which is no hex digit.
    check(scenario("media-ffmpeg", SettingsSection::Media,
                   [](auto& p) { p.ffmpeg_path = "/opt/vid\xE9o/bin/ffmpeg"; }),
          midnight());
}

TEST(SettingsCaptures, PreferencesSaved) {
    Scenario saved = scenario("saved", SettingsSection::Appearance);
    // Set by hand, because no save happens during a capture.
    saved.status = "Preferences saved";
    check(saved, midnight());
}

}  // namespace
}  // namespace sorvel::studio_ui
