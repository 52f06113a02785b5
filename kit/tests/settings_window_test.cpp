// The settings window without a window system: change detection, the debounced save with an
// injected clock, review mode, failed saves, the size rules, the theme choice and the contrast
// hint, slider clamps and the theme export's file mode.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <filesystem>

#include "kit/settings_sections.hpp"
#include "kit/settings_window.hpp"
#include "kit/tests/frame_driver.hpp"
#include "studio/preferences_store.hpp"
#include "studio/theme_files.hpp"
#include "testing/studio/fake_file_dialogs.hpp"
#include "testing/studio/studio_fixtures.hpp"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace sorvel::studio_ui {
namespace {

using namespace std::chrono_literals;

// The window on a driver with a hand-moved clock and the studio home in a scratch folder.
class SettingsHarness : public ::testing::Test {
protected:
    SettingsHarness() {
        ImGui::GetIO().DisplaySize = {1280, 900};
        ImGui::GetIO().IniFilename = nullptr;
        driver.context.set_now(now);
        state.open = true;
    }

    // One frame at `now`; `before` changes the preferences just before it, which the window
    // then sees as a change when its content alters them (a clamp).
    void frame(bool allow_saving = true) {
        driver.context.begin_frame(now, {});
        driver.frame([&] {
            show_settings_window(state, driver.context, preferences, allow_saving,
                                 {clock, dialogs});
        });
    }
    // A frame in which the user moves the interface scale: a value beyond the slider's end,
    // which the slider clamps to 1.6.
    void frame_with_movement(bool allow_saving = true) {
        preferences.ui_scale = 1.7f;
        frame(allow_saving);
    }

    // Whether the preferences file was written since the last look (and forgets it).
    bool saved() {
        std::error_code error;
        return std::filesystem::remove(sorvel::test::utf8_path(studio::preferences_path()), error);
    }

    sorvel::test::StudioScratch studio;
    test::FrameDriver driver;
    sorvel::test::FakeFileDialogs dialogs;
    platform::MonotonicInstant now = platform::MonotonicInstant{} + 1000s;
    platform::MonotonicClock clock = [this] { return now; };
    SettingsWindowState state;
    studio::Preferences preferences = studio::make_default_preferences();
};

TEST_F(SettingsHarness, UnchangedPreferencesAreNeverSaved) {
    for (int i = 0; i < 5; ++i) {
        frame();
        now += 700ms;
    }
    EXPECT_FALSE(state.pending);
    EXPECT_FALSE(saved());
    EXPECT_EQ(state.status, "");
}

TEST_F(SettingsHarness, ADragSavesOnceMoreThan600MillisecondsAfterItsLastMovement) {
    // A one-second drag: a movement every 100 ms; nothing is saved during it.
    for (int i = 0; i <= 10; ++i) {
        frame_with_movement();
        EXPECT_EQ(state.pending, now);
        // A frame is asked for at the latest 650 ms after the change.
        ASSERT_TRUE(driver.context.repaint_deadline());
        EXPECT_LE(*driver.context.repaint_deadline(), now + 650ms);
        EXPECT_FALSE(saved()) << i;
        if (i < 10) now += 100ms;
    }
    EXPECT_FLOAT_EQ(driver.context.zoom(), 1.6f);
    const auto last_movement = now;
    // 600 ms exactly is not enough; the frame asked for 650 ms after saves.
    now = last_movement + 600ms;
    frame();
    EXPECT_FALSE(saved());
    now = last_movement + 650ms;
    frame();
    EXPECT_TRUE(saved());
    EXPECT_EQ(state.status, "Preferences saved");
    EXPECT_FALSE(state.pending);
    // The status appeared after the window was drawn: the next frame is asked for at once.
    ASSERT_TRUE(driver.context.repaint_deadline());
    EXPECT_LE(*driver.context.repaint_deadline(), now);
    now += 1s;
    frame();
    EXPECT_FALSE(saved());
}

TEST_F(SettingsHarness, ReviewModeAppliesButNeverWrites) {
    state.status = "earlier";
    frame_with_movement(false);
    EXPECT_FLOAT_EQ(driver.context.zoom(), 1.6f);
    now += 2s;
    frame(false);
    EXPECT_TRUE(state.pending);
    EXPECT_FALSE(saved());
    EXPECT_EQ(state.status, "earlier");
}

TEST_F(SettingsHarness, AFailedSaveKeepsTheTypedAddressAndFixingItSaves) {
    preferences.catalog_url = "http://releases.example/catalog.json";
    frame_with_movement();
    now += 601ms;
    frame();
    EXPECT_EQ(state.status, "Release service must use an HTTPS address");
    EXPECT_EQ(preferences.catalog_url, "http://releases.example/catalog.json");
    EXPECT_FALSE(saved());
    EXPECT_FALSE(state.pending);  // not retried until the next change
    now += 1s;
    frame();
    EXPECT_EQ(state.status, "Release service must use an HTTPS address");

    preferences.catalog_url = "https://releases.example/catalog.json";
    frame_with_movement();
    now += 601ms;
    frame();
    EXPECT_EQ(state.status, "Preferences saved");
    EXPECT_TRUE(saved());
}

TEST_F(SettingsHarness, ClosingTheWindowSavesAtOnce) {
    frame_with_movement();
    EXPECT_FALSE(saved());
    // Click the title bar's close button 100 ms after the change: pressed in one frame,
    // released in the next.
    ImGuiWindow* window = ImGui::FindWindowByName("Studio settings");
    ASSERT_NE(window, nullptr);
    const ImRect close = window->TitleBarRect();
    const float side = ImGui::GetFontSize();
    driver.mouse_at(close.Max.x - ImGui::GetStyle().FramePadding.x - side * 0.5f,
                    close.GetCenter().y);
    now += 50ms;
    frame();
    driver.mouse_down(true);
    now += 25ms;
    frame();
    driver.mouse_down(false);
    now += 25ms;
    frame();
    EXPECT_FALSE(state.open);
    EXPECT_TRUE(saved());
    EXPECT_EQ(state.status, "Preferences saved");
    // Closed: nothing is drawn, nothing changes.
    now += 1s;
    frame_with_movement();
    EXPECT_FLOAT_EQ(preferences.ui_scale, 1.7f);
}

// A folder chooser whose dialog program cannot be started says so in the window's status line,
// naming the program, so that the system's text is not read as the folder's.
TEST_F(SettingsHarness, AFolderChooserThatCannotStartItsDialogNamesIt) {
    state.section = SettingsSection::ProjectsAndVersions;
    dialogs.answers = {sorvel::test::unstartable_dialog()};
    frame();
    ImGuiWindow* window = ImGui::FindWindowByName("Studio settings");
    ASSERT_NE(window, nullptr);
    // Click down the content column, left of its middle, until a dialog opens: the first
    // clickable item there is "Choose project folder".
    const float x = window->Pos.x + 220;
    for (float y = window->Pos.y; y < window->Pos.y + window->Size.y && dialogs.titles.empty();
         y += 4) {
        driver.mouse_at(x, y);
        for (const bool down : {true, false}) {
            driver.mouse_down(down);
            now += 16ms;
            frame();
        }
    }
    ASSERT_EQ(dialogs.titles, std::vector<std::string>{"Choose project folder"});
#ifndef _WIN32
    EXPECT_EQ(state.status,
              "Could not start the file dialog (zenity): No such file or directory (os error 2)");
#else
    EXPECT_TRUE(state.status.starts_with("Could not start the file dialog (zenity): "))
        << state.status;
#endif
    EXPECT_EQ(preferences.projects_root, studio::make_default_preferences().projects_root);
}

// Closed with the program instead of its close button: what its close button does, without a
// frame.
TEST_F(SettingsHarness, ClosingWithTheProgramSavesAPendingChangeAtOnce) {
    struct Case {
        const char* name;
        bool change;
        bool allow_saving;
        bool written;
        const char* status;
    };
    for (const Case c : {Case{"a change 100 ms old", true, true, true, "Preferences saved"},
                         Case{"nothing changed", false, true, false, "earlier"},
                         Case{"review mode", true, false, false, "earlier"}}) {
        SCOPED_TRACE(c.name);
        state = {.status = "earlier", .pending = {}, .open = true};
        if (c.change) frame_with_movement(c.allow_saving);
        now += 100ms;
        close_settings_window(state, preferences, c.allow_saving);
        EXPECT_FALSE(state.open);
        EXPECT_EQ(saved(), c.written);
        EXPECT_EQ(state.status, c.status);
        EXPECT_EQ(state.pending.has_value(), c.change && !c.allow_saving);
    }
}

TEST_F(SettingsHarness, SliderValuesOutsideTheirRangeAreClampedAndSaved) {
    struct Case {
        SettingsSection section;
        std::function<void(studio::Preferences&)> store;
        std::function<bool(const studio::Preferences&)> shown;
        bool changed;
    };
    const Case cases[] = {
        {SettingsSection::Workflow, [](auto& p) { p.autosave_seconds = 300; },
         [](const auto& p) { return p.autosave_seconds == 120; }, true},
        {SettingsSection::Workflow, [](auto& p) { p.snap_grid = 150; },
         [](const auto& p) { return p.snap_grid == 100; }, true},
        {SettingsSection::Appearance, [](auto& p) { p.ui_scale = 0.8f; },
         [](const auto& p) { return p.ui_scale == 0.8f; }, false},
        {SettingsSection::Appearance, [](auto& p) { p.ui_scale = 1.6f; },
         [](const auto& p) { return p.ui_scale == 1.6f; }, false},
        {SettingsSection::Media, [](auto& p) { p.preview_volume = 100; },
         [](const auto& p) { return p.preview_volume == 100; }, false},
    };
    for (const Case& c : cases) {
        preferences = studio::make_default_preferences();
        c.store(preferences);
        state = SettingsWindowState{};
        state.section = c.section;
        state.open = true;
        frame();
        EXPECT_TRUE(c.shown(preferences)) << settings_section_label(c.section);
        EXPECT_EQ(state.pending.has_value(), c.changed) << settings_section_label(c.section);
        now += 601ms;
        frame();
        EXPECT_EQ(saved(), c.changed);
    }
}

TEST_F(SettingsHarness, StoredSecondsOf300AreRewrittenAs120) {
    preferences.autosave_seconds = 300;
    state.section = SettingsSection::Workflow;
    frame();
    now += 601ms;
    frame();
    const auto loaded = studio::load_preferences();
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(loaded->autosave_seconds, 120u);
}

TEST(SettingsWindowGeometry, SizeRules) {
    struct Case {
        float screen_height;
        float max_height;
    };
    for (const Case c : {Case{500, 450}, Case{1080, 1020}, Case{510, 450}, Case{511, 451}}) {
        const auto geometry = settings_window_geometry({0, 0}, {1920, c.screen_height});
        EXPECT_EQ(geometry.max_content_size, (Vec2f{900, c.max_height})) << c.screen_height;
        EXPECT_EQ(geometry.default_content_size, (Vec2f{820, 600}));
        EXPECT_EQ(geometry.min_content_width, 650);
    }
    EXPECT_EQ(settings_window_geometry({10, 20}, {1280, 800}).default_position,
              (Vec2f{10 + 640 - 430, 20 + 400 - 330}));
}

TEST(SettingsSections, LabelsInOrder) {
    std::vector<std::string_view> labels;
    for (SettingsSection s : settings_sections) labels.push_back(settings_section_label(s));
    EXPECT_EQ(labels, (std::vector<std::string_view>{
                          "Appearance", "Workflow", "Projects & versions", "Media & diagnostics"}));
}

TEST(ThemeChoiceRules, PresetsAndCustom) {
    const auto& presets = studio::theme_presets();
    const studio::Theme midnight = presets[0];
    const studio::Theme light = presets[2];
    studio::Theme renamed = midnight;
    renamed.name = "Evening";
    studio::Theme light_accent = light;
    light_accent.accent = {0x10, 0x20, 0x30};
    const studio::Appearance defaults = studio::make_default_appearance();

    struct Case {
        const char* what;
        studio::Theme active;
        studio::Theme custom;
        std::array<bool, 3> presets;
        bool custom_chosen;
    };
    const Case cases[] = {
        {"defaults", defaults.active, defaults.custom, {true, false, false}, false},
        // Typing a name copies the active theme into the custom one.
        {"renamed Midnight", renamed, renamed, {false, false, false}, true},
        {"Light chosen", light, defaults.custom, {false, false, true}, false},
        {"Light's accent edited", light_accent, light_accent, {false, false, false}, true},
        {"custom an unchanged copy of Light", light, light, {false, false, true}, true},
        {"edited, custom elsewhere", light_accent, defaults.custom, {false, false, false}, false},
    };
    for (const Case& c : cases) {
        const ThemeChoice choice = chosen_themes(c.active, c.custom);
        EXPECT_EQ(choice.presets, c.presets) << c.what;
        EXPECT_EQ(choice.custom, c.custom_chosen) << c.what;
    }
    EXPECT_EQ(light_accent.name, "Light");
}

TEST(ContrastHint, OneDigitAfterThePoint) {
    const auto& presets = studio::theme_presets();
    EXPECT_EQ(contrast_text(presets[0]), "Text contrast 15.5:1; aim for at least 4.5:1.");
    studio::Theme flat = presets[0];
    flat.text = flat.panel;
    EXPECT_EQ(contrast_text(flat), "Text contrast 1.0:1; aim for at least 4.5:1.");
    flat.text = {255, 255, 255};
    flat.panel = {0, 0, 0};
    EXPECT_EQ(contrast_text(flat), "Text contrast 21.0:1; aim for at least 4.5:1.");
}

#ifndef _WIN32
TEST(ThemeExport, FileGetsTheModeOfNewFiles) {
    sorvel::test::ScratchFolder scratch;
    const mode_t mask = ::umask(022);
    const std::string path = scratch.path("Studio.sorveltheme.json");
    ASSERT_TRUE(studio::export_theme_file(path, studio::theme_presets()[2]));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    ::umask(027);
    const std::string other = scratch.path("Other.sorveltheme.json");
    ASSERT_TRUE(studio::export_theme_file(other, studio::theme_presets()[2]));
    ASSERT_EQ(::stat(other.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // A file exported over another keeps the mode of the file it replaces.
    ASSERT_TRUE(studio::export_theme_file(path, studio::theme_presets()[2]));
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_TRUE(scratch.exists("Studio.sorveltheme.json.bak"));
    ::umask(mask);
}
#endif

}  // namespace
}  // namespace sorvel::studio_ui
