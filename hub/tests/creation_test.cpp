// Building the hub's state: preferences or silent defaults, the library, the scan, the start-up
// job, the new-project folder and version, and the switches.
#include <gtest/gtest.h>

#include "hub/create_hub_app.hpp"
#include "hub/hub_app.hpp"
#include "kit/theme_application.hpp"
#include "studio/preferences_store.hpp"
#include "testing/base/scoped_environment.hpp"
#include "testing/base/scratch_folder.hpp"
#include "testing/hub/stand_ins.hpp"
#include "testing/hub/studio_home_test.hpp"

namespace sorvel::hub {
namespace {

// A studio home of its own for each test, holding the preferences file given.
class Creation : public fixtures::StudioHomeTest<> {
protected:
    // Passed to create_hub_app by reference to the fixture's own object, so a test can read back
    // from it the zoom, palette and spacing that building the hub applied.
    ui::Context context;

    // Call it before create(), which takes the preferences as they are on disk at that moment. A
    // failed assertion here ends only this helper, not the test that called it.
    void save(const studio::Preferences& preferences) {
        auto saved = studio::save_preferences(preferences);
        ASSERT_TRUE(saved) << saved.error();
    }
    HubApp create(std::vector<std::string> arguments = {}) {
        return create_hub_app(context, arguments, stand_ins.services());
    }
};

TEST_F(Creation, StartsWithTheValuesOfANewHub) {
    // The older version is listed last on purpose: choosing the highest version would give "0.2.0"
    // and fail the check below.
    stand_ins.library_on_disk->installations = {{"0.2.0", "/e/a", "preview"},
                                                {"0.1.0", "/e/b", "stable"}};
    const HubApp app = create();
    EXPECT_EQ(app.page, HubPage::Projects);
    EXPECT_EQ(app.new_project_name, "My visual novel");
    EXPECT_EQ(app.new_project_folder, studio::make_default_preferences().projects_root);
    EXPECT_EQ(app.new_project_version, "0.1.0");  // the last listed, whatever its version
    EXPECT_TRUE(app.project_search.empty());
    EXPECT_TRUE(app.status.empty());
    EXPECT_FALSE(app.catalog);
    // No path at all, which differs from the empty path that "--capture-ui=" gives.
    EXPECT_FALSE(app.capture_path);
    EXPECT_FALSE(app.create_dialog_open || app.screenshot_requested || app.review_mode ||
                 app.was_focused || app.settings_window.open);
    EXPECT_TRUE(app.settings_window.status.empty());
    EXPECT_FALSE(app.settings_window.pending);
    // Exact equality holds because the context's time does not move between create() and this
    // line.
    EXPECT_EQ(app.started_at, context.now());
    EXPECT_EQ(stand_ins.loads, 1);
    EXPECT_EQ(stand_ins.scans, 1);
    EXPECT_EQ(stand_ins.starts, 1);
    EXPECT_TRUE(app.task);
}

TEST_F(Creation, ReviewModeScansNothingAndStartsNoJobWhateverCheckUpdatesSays) {
    // One row of the table: the two switches, then how many scans and job starts they must lead
    // to.
    struct Case {
        bool review;
        bool check_updates;
        int scans;
        int starts;
    };
    // Review mode wins over check_updates. Without it the scan runs either way, and check_updates
    // decides only the job: {false, false} gives one scan and no start.
    for (const Case c : {Case{true, true, 0, 0}, Case{true, false, 0, 0}, Case{false, false, 1, 0},
                         Case{false, true, 1, 1}}) {
        studio::Preferences preferences = studio::make_default_preferences();
        preferences.check_updates = c.check_updates;
        save(preferences);
        // Sets the counters back to zero for each row; otherwise the last row would count 2 scans,
        // its own and the one from the row before.
        stand_ins = {};
        // "--hub-reviewer" begins with the real switch, so the rows without review mode also show
        // that the whole argument must match, not just its start.
        const HubApp app = create(c.review ? std::vector<std::string>{"--hub-review"}
                                           : std::vector<std::string>{"--hub-reviewer"});
        EXPECT_EQ(app.review_mode, c.review);
        EXPECT_EQ(stand_ins.scans, c.scans) << c.review << c.check_updates;
        EXPECT_EQ(stand_ins.starts, c.starts) << c.review << c.check_updates;
        EXPECT_EQ(app.task.has_value(), c.starts == 1);
    }
}

TEST_F(Creation, AScanFoundInstallationBecomesTheNewProjectVersion) {
    stand_ins.found = {{"0.3.0", "/e/c", "preview"}};
    EXPECT_EQ(create().new_project_version, "0.3.0");
    // Clears the scan's result too, so no installation is left to choose from and the version
    // stays empty.
    stand_ins = {};
    EXPECT_EQ(create().new_project_version, "");
}

TEST_F(Creation, UnreadableLibraryAndAJobThatCannotStartAreSilent) {
    // Leaves no library to load, and the next line makes the job's start fail. The hub must still
    // be built, with an empty library, no task and no message in its status.
    stand_ins.library_on_disk.reset();
    stand_ins.start_error = "Could not start download service: nope";
    const HubApp app = create();
    EXPECT_EQ(app.library, studio::Library{});
    EXPECT_FALSE(app.task);
    EXPECT_TRUE(app.status.empty());
}

TEST_F(Creation, TheFirstCaptureArgumentGivesThePath) {
    EXPECT_EQ(create({"--capture-ui=a.png", "--capture-ui=b.png"}).capture_path, "a.png");
    EXPECT_EQ(create({"--capture-ui="}).capture_path, "");
}

TEST_F(Creation, PreferencesFromTheFileAreAppliedInOrder) {
    studio::Preferences preferences = studio::make_default_preferences();
    preferences.appearance.active = studio::theme_presets()[2];
    preferences.ui_scale = 1.6f;
    preferences.compact = true;
    save(preferences);
    const HubApp app = create();
    EXPECT_EQ(app.preferences, preferences);
    EXPECT_EQ(context.zoom(), 1.6f);
    EXPECT_EQ(studio_ui::load_active_palette(context),
              studio_ui::palette_of(studio::theme_presets()[2]));
    // Compact spacing gives 26 where the defaults give 30. The zoom of 1.6 is not multiplied into
    // this value.
    EXPECT_EQ(studio_ui::active_look(context).spacing.min_interactive_height, 26);
}

// Only the scale is made invalid, while the preset and compact spacing stay valid. The defaults
// expected below therefore show that one bad value rejects the whole file, not just its own field.
TEST_F(Creation, InvalidPreferencesGiveTheDefaultsAndTheFileStays) {
    studio::Preferences preferences = studio::make_default_preferences();
    preferences.appearance.active = studio::theme_presets()[2];
    preferences.compact = true;
    save(preferences);
    const std::string path = studio::preferences_path();
    std::string bytes = home.read("studio-settings.json");
    const std::string scale = "\"ui_scale\": 1.0";
    // Guards the replacement below: std::string::replace throws when given npos as its position.
    ASSERT_NE(bytes.find(scale), std::string::npos) << bytes;
    bytes.replace(bytes.find(scale), scale.size(), "\"ui_scale\": 3.0");
    home.write("studio-settings.json", bytes);

    const HubApp app = create();
    EXPECT_EQ(app.preferences, studio::make_default_preferences());
    EXPECT_EQ(context.zoom(), 1.0f);
    EXPECT_EQ(studio_ui::load_active_palette(context), studio_ui::midnight_palette());
    EXPECT_EQ(studio_ui::active_look(context).spacing.min_interactive_height, 30);
    // `bytes` holds the edited text, so this shows that the rejected file was neither repaired nor
    // overwritten with the defaults.
    EXPECT_EQ(home.read("studio-settings.json"), bytes);
    EXPECT_FALSE(home.exists("studio-settings.json.bak"));
}

}  // namespace
}  // namespace sorvel::hub
