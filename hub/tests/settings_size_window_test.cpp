// The settings window's own size across sessions of the hub on the test display, each on the
// test's time: fitted into the hub's window in one session, shown at its own size in the next.
#include <gtest/gtest.h>

#include <imgui_internal.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/platform/files.hpp"
#include "core/storage/file_io.hpp"
#include "hub/create_hub_app.hpp"
#include "hub/hub_app.hpp"
#include "hub/run_hub.hpp"
#include "hub/update_frame.hpp"
#include "kit/theme_application.hpp"
#include "look/palette.hpp"
#include "testing/base/scoped_environment.hpp"
#include "testing/base/scratch_folder.hpp"
#include "testing/hub/probe_colour.hpp"
#include "testing/hub/studio_fixture.hpp"
#include "testing/images/decode_image.hpp"
#include "testing/window/stepped_time.hpp"

namespace sorvel::hub {
namespace {

// What a run showed of the settings window in its last frame, in points.
struct SettingsSeen {
    ImVec2 display{0, 0};  // the hub window's size
    ImRect window;
    ImVec2 content{0, 0};  // the size of the section's scroll area
};

// The hub with its settings window open at an interface scale, what it shows of that window
// recorded.
class SettingsHub final : public ui::App {
public:
    SettingsHub(HubApp app, SettingsSeen& seen) : app_(std::move(app)), seen_(seen) {}
    ~SettingsHub() override { drop_hub_app(app_); }
    SettingsHub(const SettingsHub&) = delete;
    SettingsHub& operator=(const SettingsHub&) = delete;

    void update(ui::Context& context) override {
        update_hub_frame(app_, context);
        seen_.display = ImGui::GetIO().DisplaySize;
        for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
            if (std::string_view(window->Name) == "Studio settings") seen_.window = window->Rect();
            if (std::string_view(window->Name).starts_with("Studio settings/content_")) {
                seen_.content = window->Size;
            }
        }
    }

private:
    HubApp app_;
    SettingsSeen& seen_;
};

// Runs the hub in review mode on the test's time with the settings window open at `scale`,
// captured into `image_path` at the end.
SettingsSeen run_with_settings_open(float scale, const std::string& image_path) {
    test::SteppedTime time;
    const ui::FrameDriver driver = time.driver();
    HubServices services = studio_services();
    services.clock = driver.clock;
    SettingsSeen seen;
    const std::vector<std::string> arguments = {"--hub-review", "--capture-ui=" + image_path};
    auto ran = ui::run(
        hub_window_options(),
        [&](ui::Context& context) {
            HubApp app = create_hub_app(context, arguments, std::move(services));
            app.preferences.ui_scale = scale;
            studio_ui::apply_preferences_to_interface(context, app.preferences);
            app.settings_window.open = true;
            return std::make_unique<SettingsHub>(std::move(app), seen);
        },
        driver);
    EXPECT_TRUE(ran) << ran.error();
    return seen;
}

// The size line of the settings window's entry in a saved state, or an empty text.
std::string settings_size_line(const std::string& state) {
    const std::size_t entry = state.find("[Window][Studio settings]\n");
    const std::size_t at = entry == std::string::npos ? entry : state.find("Size=", entry);
    return at == std::string::npos ? std::string() : state.substr(at, state.find('\n', at) - at);
}

// A session at the largest interface scale fits the settings window into the hub's window; the
// state file written at its end keeps the window's own size, which the next session at a
// smaller scale shows, whole inside the hub's window. The second session's capture stays in
// the build folder for review.
TEST(HubSettingsWindow, FittedInOneSessionShowsAtItsOwnSizeInTheNext) {
    const ImVec2 own{852, 662};
    const std::pair<float, std::string_view> scales[] = {{1.0f, "1.0"}, {0.8f, "0.8"}};
    for (const auto& [scale, scale_name] : scales) {
        const std::string where = "at scale " + std::string(scale_name);
        test::ScratchFolder scratch;
        test::ScopedEnvironment environment;
        environment.set("XDG_CONFIG_HOME", scratch.path("config"));
        environment.set("HOME", scratch.path("config"));
        environment.set("SORVEL_STUDIO_HOME", scratch.path("config/studio"));
        scratch.make_folder("config/studio");
        hub::fixtures::write_studio_fixture(scratch.path("config/studio"), "midnight");
        const std::string state_path = "config/" + std::string(hub_app_name) + "/ui-state.ini";

        const std::string kept = SORVEL_SIZE_CAPTURES_DIR;
        ASSERT_TRUE(platform::create_folders(kept));
        const SettingsSeen fitted =
            run_with_settings_open(1.6f, platform::join_path(kept, "settings-fitted@1.6.png"));
        EXPECT_EQ(fitted.display.x, 737.5f);
        EXPECT_EQ(fitted.window.GetSize().x, 737.0f);
        EXPECT_EQ(fitted.window.GetSize().y, 475.0f);
        EXPECT_EQ(settings_size_line(scratch.read(state_path)), "Size=852,662");

        const std::string image_path =
            platform::join_path(kept, "settings-after-1.6@" + std::string(scale_name) + ".png");
        const SettingsSeen roomy = run_with_settings_open(scale, image_path);
        EXPECT_EQ(roomy.window.GetSize().x, own.x) << where;
        EXPECT_EQ(roomy.window.GetSize().y, own.y) << where;
        EXPECT_GE(roomy.window.Min.x, 0) << where;
        EXPECT_GE(roomy.window.Min.y, 0) << where;
        EXPECT_LE(roomy.window.Max.x, roomy.display.x) << where;
        EXPECT_LE(roomy.window.Max.y, roomy.display.y) << where;
        // The section's scroll area at its full height, as in a first session.
        EXPECT_EQ(roomy.content.y, 470.0f) << where;
        EXPECT_EQ(settings_size_line(scratch.read(state_path)), "Size=852,662") << where;

        // In the capture: the window's fill inside its right and bottom edges (left of the resize
        // grip), the page beside and below it.
        const auto bytes = storage::read_file_limited(image_path, 50'000'000);
        ASSERT_TRUE(bytes) << bytes.error();
        const auto image = test::decode_image(*bytes);
        ASSERT_TRUE(image) << where;
        const std::uint32_t background =
            fixtures::probe_colour(studio_ui::midnight_palette().background);
        const auto pixels = [&](float points) {
            return static_cast<std::uint32_t>(points * scale);
        };
        const std::uint32_t right = pixels(roomy.window.Max.x), bottom = pixels(roomy.window.Max.y);
        const std::uint32_t fill = test::pixel_at(*image, right - 6, pixels(300));
        EXPECT_NE(fill, background) << where;
        EXPECT_EQ(test::pixel_at(*image, right + 6, pixels(300)), background) << where;
        EXPECT_EQ(test::pixel_at(*image, pixels(500), bottom + 6), background) << where;
        EXPECT_EQ(test::pixel_at(*image, right - 40, bottom - 6), fill) << where;
    }
}

}  // namespace
}  // namespace sorvel::hub
