// The studio home, the default preferences, the preference rules, loading and saving the file and
// the live reload, on real folders with the environment pointed at them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/platform/environment.hpp"
#include "core/platform/file_times.hpp"
#include "studio/preferences_store.hpp"
#include "testing/base/platform_expect.hpp"
#include "testing/studio/studio_fixtures.hpp"

namespace sorvel::studio {
namespace {

using test::StudioScratch;

// The value is taken as it stands: a relative path is not made absolute, and an empty one does not
// count as unset.
TEST(StudioHome, VariableSetToAnyValueIncludingEmptyWins) {
    test::ScopedEnvironment environment;
    for (const std::string_view value : {"/srv/studio", "relative/home", ""}) {
        environment.set(std::string(studio_home_variable), value);
        EXPECT_EQ(resolve_studio_home(), value);
    }
    // Relies on the last pass of the loop having left the variable empty. With an empty home the
    // paths are bare relative names, without a separator in front.
    EXPECT_EQ(preferences_path(), "studio-settings.json");
    const Preferences defaults = make_default_preferences();
    EXPECT_EQ(defaults.install_root, "editors");
}

TEST(StudioHome, WithoutTheVariableItIsInTheLocalApplicationDataFolder) {
    test::ScratchFolder scratch;
    test::ScopedEnvironment environment;
    // The variable would win over the folders set below, so it has to be absent for the fallback
    // to be reached.
    environment.unset(std::string(studio_home_variable));
#ifndef _WIN32
    // The three folders differ, so picking the wrong one changes the result. The data folder is
    // the one expected.
    environment.set("HOME", scratch.path("user"));
    environment.set("XDG_DATA_HOME", scratch.path("data"));
    environment.set("XDG_CONFIG_HOME", scratch.path("config"));
    const std::string local = scratch.path("data");
#else
    // Here the test asks the platform for the folder instead of choosing it.
    const std::string local = platform::local_app_data_folder().value_or("");
#endif
    const std::string expected = local + test::native("/Wrenmoor/Sorvel Editor/data");
    EXPECT_EQ(resolve_studio_home(), expected);
    EXPECT_EQ(make_default_preferences().install_root, expected + test::native("/editors"));
    // Never cached: the variable counts again at once.
    environment.set(std::string(studio_home_variable), "/moved");
    EXPECT_EQ(resolve_studio_home(), "/moved");
}

TEST(DefaultPreferences, MachineDependentMembers) {
    StudioScratch studio;
    const Preferences defaults = make_default_preferences();
    EXPECT_EQ(defaults.install_root, studio.home_file("editors"));
    EXPECT_EQ(defaults.projects_root, platform::join_path(studio.documents(), "Sorvel Projects"));
    // Spelled out instead of using default_catalog_url, so a change to that constant shows up
    // here.
    EXPECT_EQ(defaults.catalog_url,
              "https://releases.wrenmoor.example/downloads/sorvel-editor/catalog.json");
    EXPECT_EQ(defaults.appearance, make_default_appearance());
    EXPECT_EQ(defaults.ffmpeg_path, std::nullopt);
    // The defaults must pass the rules themselves, because saving them unchanged goes through the
    // same rules.
    EXPECT_TRUE(validate_preferences(defaults));
}

#ifndef _WIN32
TEST(DefaultPreferences, WithoutADocumentsFolderProjectsGoToTheStudioHome) {
    StudioScratch studio;
    // This file names the documents folder for the user. Without it there is none to be found, and
    // the projects fall back to a folder in the studio home.
    std::filesystem::remove(studio.scratch.path("user/.config/user-dirs.dirs"));
    EXPECT_EQ(make_default_preferences().projects_root, studio.home_file("Sorvel Projects"));
}
#endif

class PreferenceRules : public ::testing::Test {
protected:
    // Must stay declared before `valid`: members are initialised in order, and the defaults read
    // the environment that this one prepares.
    StudioScratch studio;
    const Preferences valid = make_default_preferences();
};

// The rules run in a fixed order and the first one broken gives the message: plain values, then
// the active theme, the custom theme and last the catalog address. The cases with two faults at
// once pin that order.
TEST_F(PreferenceRules, EveryBoundary) {
    const std::string invalid(invalid_preferences_message);
    const std::string https = make_https_error();
    const std::string version(unsupported_theme_version);
    // Applies to a name that is empty, consists of white space or is longer than 80 bytes.
    const std::string name(theme_name_length);
    using Change = void (*)(Preferences&);
    // Without a message the change must pass validation. The changes capture nothing, which lets
    // them convert to plain function pointers.
    struct Case {
        const char* label;
        Change change;
        std::optional<std::string> message;
    };
    // The limits themselves are allowed: 0.8 to 1.6 for the scale, 5 to 600 seconds, 1 to 200 for
    // the grid and up to 100 for the volume. The scale has to be compared in single precision:
    // 1.6f is about 1.60000002, so a comparison with the double 1.6 would refuse it. NaN is
    // neither below nor above a limit, so a check that merely looks for values outside the range
    // would let it through.
    const std::vector<Case> cases{
        {"defaults", [](Preferences&) {}, std::nullopt},
        {"schema 2", [](Preferences& p) { p.schema = 2; }, invalid},
        {"schema 0", [](Preferences& p) { p.schema = 0; }, invalid},
        {"ui_scale 0.8", [](Preferences& p) { p.ui_scale = 0.8f; }, std::nullopt},
        {"ui_scale 1.6", [](Preferences& p) { p.ui_scale = 1.6f; }, std::nullopt},
        {"ui_scale 0.79", [](Preferences& p) { p.ui_scale = 0.79f; }, invalid},
        {"ui_scale 1.61", [](Preferences& p) { p.ui_scale = 1.61f; }, invalid},
        {"ui_scale above 1.6", [](Preferences& p) { p.ui_scale = std::nextafter(1.6f, 2.0f); },
         invalid},
        {"ui_scale NaN",
         [](Preferences& p) { p.ui_scale = std::numeric_limits<float>::quiet_NaN(); }, invalid},
        {"ui_scale infinite",
         [](Preferences& p) { p.ui_scale = std::numeric_limits<float>::infinity(); }, invalid},
        {"autosave 5", [](Preferences& p) { p.autosave_seconds = 5; }, std::nullopt},
        {"autosave 600", [](Preferences& p) { p.autosave_seconds = 600; }, std::nullopt},
        {"autosave 4", [](Preferences& p) { p.autosave_seconds = 4; }, invalid},
        {"autosave 601", [](Preferences& p) { p.autosave_seconds = 601; }, invalid},
        {"snap_grid 1", [](Preferences& p) { p.snap_grid = 1.0f; }, std::nullopt},
        {"snap_grid 200", [](Preferences& p) { p.snap_grid = 200.0f; }, std::nullopt},
        {"snap_grid 0.5", [](Preferences& p) { p.snap_grid = 0.5f; }, invalid},
        {"snap_grid 200.1", [](Preferences& p) { p.snap_grid = 200.1f; }, invalid},
        {"snap_grid NaN",
         [](Preferences& p) { p.snap_grid = std::numeric_limits<float>::quiet_NaN(); }, invalid},
        {"volume 100", [](Preferences& p) { p.preview_volume = 100; }, std::nullopt},
        {"volume 101", [](Preferences& p) { p.preview_volume = 101; }, invalid},
        {"install_root empty", [](Preferences& p) { p.install_root.clear(); }, invalid},
        {"projects_root empty", [](Preferences& p) { p.projects_root.clear(); }, invalid},
        {"active version", [](Preferences& p) { p.appearance.active.format_version = 2; }, version},
        {"custom blank", [](Preferences& p) { p.appearance.custom.name = " \t"; }, name},
        {"custom 81 bytes", [](Preferences& p) { p.appearance.custom.name = std::string(81, 'x'); },
         name},
        {"values before themes",
         [](Preferences& p) {
             // Two faults at once: the message tells which rule ran first.
             p.preview_volume = 101;
             p.appearance.active.format_version = 2;
         },
         invalid},
        {"active before custom",
         [](Preferences& p) {
             // The name of the active theme is reported although the custom theme has a wrong
             // version, so one theme is checked completely before the other is looked at.
             p.appearance.active.name.clear();
             p.appearance.custom.format_version = 3;
         },
         name},
        {"themes before address",
         [](Preferences& p) {
             // Both the custom theme and the address are wrong, and the theme is reported.
             p.appearance.custom.format_version = 3;
             p.catalog_url = "http://x";
         },
         version},
        {"plain http", [](Preferences& p) { p.catalog_url = "http://releases.example/c.json"; },
         https},
        {"capital scheme", [](Preferences& p) { p.catalog_url = "HTTPS://releases.example/c"; },
         https},
        {"seven bytes", [](Preferences& p) { p.catalog_url = "https:/"; }, https},
        {"scheme only", [](Preferences& p) { p.catalog_url = "https://"; }, std::nullopt},
        {"empty", [](Preferences& p) { p.catalog_url.clear(); }, https},
        {"space", [](Preferences& p) { p.catalog_url = "https://a b/c"; }, https},
        {"tab", [](Preferences& p) { p.catalog_url = "https://a/c\t"; }, https},
        {"leading space", [](Preferences& p) { p.catalog_url = " https://a/c"; }, https},
        {"no-break space", [](Preferences& p) { p.catalog_url = "https://a\xc2\xa0/c"; }, https},
        {"ideographic space", [](Preferences& p) { p.catalog_url = "https://a\xe3\x80\x80"; },
         https},
        {"zero-width space", [](Preferences& p) { p.catalog_url = "https://a\xe2\x80\x8b/c"; },
         std::nullopt},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps the changes from adding up.
        Preferences preferences = valid;
        c.change(preferences);
        EXPECT_EQ(test::message_of(validate_preferences(preferences)), c.message) << c.label;
    }
}

// The limit applies to the float that the text is rounded to, not to the decimal digits.
// 1.600000001 rounds to the same float as 1.6 and passes. 1.6000001 lies closer to the next float,
// about 1.60000014, and is refused.
TEST_F(PreferenceRules, ScalesAsWrittenInJson) {
    struct Case {
        std::string_view scale;
        bool passes;
    };
    const std::vector<Case> cases{
        {"1.6", true}, {"0.8", true},         {"1.61", false},      {"0.79", false},
        {"1.2", true}, {"1.600000001", true}, {"1.6000001", false},
    };
    for (const Case& c : cases) {
        const auto read = parse_preferences_json("{\"ui_scale\":" + std::string(c.scale) + "}");
        ASSERT_TRUE(read) << c.scale;
        EXPECT_EQ(validate_preferences(*read).has_value(), c.passes) << c.scale;
    }
}

class PreferencesFile : public ::testing::Test {
protected:
    // This path and the one relative to the scratch folder in write_file must name the same file,
    // or the tests would write where loading does not look.
    std::string file() const { return studio.home_file("studio-settings.json"); }
    void write_file(std::string_view text) const {
        studio.scratch.write("home/studio-settings.json", text);
    }
    StudioScratch studio;
};

TEST_F(PreferencesFile, MissingFileLoadsTheDefaults) {
    // Checks that the loader and the helpers of this fixture mean the same file. The tests that
    // write through the helpers depend on it.
    EXPECT_EQ(preferences_path(), file());
    EXPECT_EQ(load_preferences(), make_default_preferences());
    EXPECT_FALSE(studio.scratch.exists("home")) << "loading creates nothing";
}

TEST_F(PreferencesFile, LoadReadsParsesAndValidates) {
    struct Case {
        std::string text;
        std::string error;  // empty when it loads
    };
    // A file passes through parsing and then through the rules, and the message shows where it
    // stopped: 150 fits in a u8 and breaks a rule, while 300 fails in the parser and so has a
    // position. In the second line of the `yes` text the key starts at column 3 and the bad word
    // at column 11.
    const std::vector<Case> cases{
        {R"({"snap":true,"preview_volume":100})", ""},
        {R"({"schema":2})", "Unsupported or invalid editor preferences"},
        {R"({"preview_volume":150})", "Unsupported or invalid editor preferences"},
        {R"({"catalog_url":"http://x"})", "Release service must use an HTTPS address"},
        {"{\n  \"snap\": yes\n}", "expected value at line 2 column 11"},
        {R"({"preview_volume":300})",
         "invalid value: integer `300`, expected u8 at line 1 column 21"},
        {"", "EOF while parsing a value at line 1 column 0"},
    };
    for (const Case& c : cases) {
        write_file(c.text);
        const auto loaded = load_preferences();
        // The expected values belong to the first case, the one that loads. Another loading case
        // would need expectations of its own.
        if (c.error.empty()) {
            ASSERT_TRUE(loaded) << c.text << ": " << loaded.error();
            Preferences expected = make_default_preferences();
            expected.snap = true;
            expected.preview_volume = 100;
            EXPECT_EQ(*loaded, expected);
        } else {
            EXPECT_EQ(loaded, std::unexpected(c.error)) << c.text;
        }
    }
}

TEST_F(PreferencesFile, LoadRefusesAFileOverTheLimit) {
    // The two braces and 262,142 spaces make exactly 262,144 bytes. Spaces after the document are
    // valid JSON, so size is the one thing that can make the longer file below fail.
    write_file("{}" + std::string(262'142, ' '));
    EXPECT_TRUE(load_preferences()) << "262,144 bytes are read";
    write_file("{}" + std::string(262'143, ' '));
    EXPECT_EQ(load_preferences(), std::unexpected(file() + " exceeds the 262144-byte limit"));
}

TEST_F(PreferencesFile, SaveWritesTheIndentedDocumentAndKeepsABackup) {
    Preferences first = make_default_preferences();
    // The folder does not exist before this call, so saving has to create it.
    ASSERT_TRUE(save_preferences(first)) << "the studio home is created";
    EXPECT_EQ(studio.scratch.read("home/studio-settings.json"), *write_preferences_pretty(first));
    // There was no earlier file, so there is nothing to back up.
    EXPECT_FALSE(studio.scratch.exists("home/studio-settings.json.bak"));

    Preferences second = first;
    second.ui_scale = 1.25f;
    ASSERT_TRUE(save_preferences(second));
    EXPECT_EQ(studio.scratch.read("home/studio-settings.json"), *write_preferences_pretty(second));
    // The backup holds the bytes of the previous save, not those just written.
    EXPECT_EQ(studio.scratch.read("home/studio-settings.json.bak"),
              *write_preferences_pretty(first));
    EXPECT_EQ(load_preferences(), second);
}

TEST_F(PreferencesFile, SaveWritesNothingWhenARuleOrAPathFails) {
    ASSERT_TRUE(save_preferences(make_default_preferences()));
    // Taken after one good save, so the comparison at the end also covers the saved file and would
    // notice a new backup or a leftover file.
    const auto before = studio.scratch.snapshot();
    Preferences broken = make_default_preferences();
    broken.autosave_seconds = 4;
    EXPECT_EQ(save_preferences(broken),
              std::unexpected(std::string("Unsupported or invalid editor preferences")));
    // Starting again from the defaults leaves one fault at a time, so each message has a single
    // cause.
    broken = make_default_preferences();
    broken.catalog_url = "https://a b";
    EXPECT_EQ(save_preferences(broken),
              std::unexpected(std::string("Release service must use an HTTPS address")));
    broken = make_default_preferences();
    // The rules let this path through; it is the writer that refuses it. The text therefore has to
    // be complete before the file on disk is touched.
    broken.ffmpeg_path = "/bin/\xff";
    EXPECT_EQ(save_preferences(broken),
              std::unexpected(std::string("path contains invalid UTF-8 characters")));
    EXPECT_EQ(studio.scratch.snapshot(), before);
}

// A clock moved by hand.
struct ManualClock {
    platform::MonotonicInstant now{std::chrono::hours(1)};
    platform::MonotonicClock source() {
        // The returned function reads `now` at each call, so a later advance is visible through
        // it. It holds a pointer to this clock and must not outlive it.
        return [this] { return now; };
    }
    void advance(std::chrono::milliseconds step) { now += step; }
};

class LiveReload : public PreferencesFile {
protected:
    // Stamps are set relative to the time of a fresh file, which every system can store.
    LiveReload() {
        // Writing an empty file makes the system stamp it with the present time.
        studio.scratch.write("probe", "");
        base = platform::modification_time(studio.scratch.path("probe")).value_or(0);
    }

    // Writes the file and gives it a modification time `stamp` units after a fixed base.
    void write_stamped(std::string_view text, platform::FileTime stamp) {
        // The order matters: writing changes the modification time, so the chosen stamp has to be
        // set afterwards.
        write_file(text);
        ASSERT_TRUE(platform::set_modification_time(file(), base + stamp));
    }
    bool look(bool paused = false) {
        // Hands over the members by reference, so the tests can inspect the watch and the
        // preferences after each look. The result is true when new preferences were taken over.
        return reload_preferences_if_changed(watch, apply, preferences, paused, clock.source());
    }

    platform::FileTime base = 0;
    ManualClock clock;
    std::vector<Preferences> applied;
    // Records each set of preferences passed on, so the tests can count the loads as well as see
    // the latest values.
    ApplyPreferences apply = [this](const Preferences& p) { applied.push_back(p); };
    Preferences preferences = make_default_preferences();
    SettingsWatch watch;
};

TEST_F(LiveReload, StepByStep) {
    // Starting the watch records the time and the state of the file, here that there is none.
    watch = start_settings_watch(clock.source());
    EXPECT_EQ(watch.last_check, clock.now);
    EXPECT_FALSE(watch.exists);

    // No file before or after: nothing changed.
    clock.advance(std::chrono::seconds(1));
    EXPECT_FALSE(look());
    // A look that finds no change still counts as a check and starts a new second.
    EXPECT_EQ(watch.last_check, clock.now);

    // The file appears: loaded and applied at the next look, not before a second has passed.
    write_stamped(R"({"ui_scale":1.2})", 10);
    clock.advance(std::chrono::milliseconds(999));
    EXPECT_FALSE(look());
    // Exactly one second has now passed since the last check, so the limit is inclusive. The look
    // at 999 milliseconds must not have moved last_check, or this one would be refused as well.
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(look());
    EXPECT_EQ(preferences.ui_scale, 1.2f);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied.back(), preferences);
    EXPECT_TRUE(watch.exists);
    EXPECT_EQ(watch.modified, base + 10);

    // Same stamp: not loaded again.
    clock.advance(std::chrono::seconds(5));
    EXPECT_FALSE(look());
    EXPECT_EQ(applied.size(), 1u);

    // Two changes within one second: at most one load in that second, then the next stamp.
    write_stamped(R"({"ui_scale":1.3})", 20);
    clock.advance(std::chrono::seconds(1));
    EXPECT_TRUE(look());
    write_stamped(R"({"ui_scale":1.4})", 30);
    // The change is there, but the second since the last load is half over. The next 500
    // milliseconds complete it, which again needs the refused look to leave last_check alone.
    clock.advance(std::chrono::milliseconds(500));
    EXPECT_FALSE(look());
    EXPECT_EQ(preferences.ui_scale, 1.3f);
    clock.advance(std::chrono::milliseconds(500));
    EXPECT_TRUE(look());
    EXPECT_EQ(preferences.ui_scale, 1.4f);
    // One load each for 1.2, 1.3 and 1.4; the looks that returned false added none.
    EXPECT_EQ(applied.size(), 3u);
}

TEST_F(LiveReload, BrokenFileIsReadOnceAndNotAgainUntilItChanges) {
    write_stamped(R"({"ui_scale":1.2})", 10);
    watch = start_settings_watch(clock.source());
    EXPECT_TRUE(watch.exists);
    EXPECT_EQ(watch.modified, base + 10);
    // Starting the watch notes the stamp without loading anything, so the value from the file is
    // set by hand.
    preferences.ui_scale = 1.2f;

    // The text breaks off after the colon. The look notes the new stamp even though loading fails,
    // which keeps it from reading the same broken file every second.
    write_stamped(R"({"ui_scale":)", 20);
    clock.advance(std::chrono::seconds(1));
    EXPECT_FALSE(look());
    EXPECT_EQ(watch.modified, base + 20) << "the new stamp stays";
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(preferences.ui_scale, 1.2f);

    // Fixed content under the same stamp is not looked at: the file is not read again.
    write_stamped(R"({"ui_scale":1.5})", 20);
    clock.advance(std::chrono::seconds(1));
    EXPECT_FALSE(look());
    EXPECT_TRUE(applied.empty());

    // A rule broken (schema 2) is ignored the same way; a new stamp with a good file loads.
    write_stamped(R"({"schema":2})", 30);
    clock.advance(std::chrono::seconds(1));
    EXPECT_FALSE(look());
    write_stamped(R"({"ui_scale":1.5})", 40);
    clock.advance(std::chrono::seconds(1));
    EXPECT_TRUE(look());
    EXPECT_EQ(preferences.ui_scale, 1.5f);
    // The single entry is the last good file: the broken text, the unread fix and the wrong schema
    // never reached the apply step.
    EXPECT_EQ(applied.size(), 1u);
}

TEST_F(LiveReload, DeletedFileGivesTheDefaultsAndARecreatedOneLoads) {
    write_stamped(R"({"snap":true})", 10);
    watch = start_settings_watch(clock.source());
    preferences.snap = true;

    // A file that vanishes counts as a change. Loading then finds nothing and gives the defaults,
    // which are applied like any other preferences.
    std::filesystem::remove(test::utf8_path(file()));
    clock.advance(std::chrono::seconds(1));
    EXPECT_TRUE(look());
    EXPECT_EQ(preferences, make_default_preferences());
    EXPECT_FALSE(watch.exists);
    // The absence has been noted by now, so the defaults are not applied a second time.
    clock.advance(std::chrono::seconds(1));
    EXPECT_FALSE(look());

    // The stamp is the same as before the removal. The file still has to load, because its return
    // is a change in itself.
    write_stamped(R"({"snap":true})", 10);
    clock.advance(std::chrono::seconds(1));
    EXPECT_TRUE(look());
    EXPECT_TRUE(preferences.snap);
    // One for the defaults after the removal and one for the file that came back.
    EXPECT_EQ(applied.size(), 2u);
}

TEST_F(LiveReload, PausedDoesNothingAndKeepsTheOldStamp) {
    write_stamped(R"({"snap":true})", 10);
    watch = start_settings_watch(clock.source());
    const platform::MonotonicInstant started = clock.now;

    write_stamped(R"({"snap":false,"compact":true})", 20);
    clock.advance(std::chrono::seconds(3));
    // The pause is honoured before anything is recorded. If the new stamp were noted here, the
    // change would be lost once the pause ends.
    EXPECT_FALSE(look(true));
    EXPECT_EQ(watch.last_check, started);
    EXPECT_EQ(watch.modified, base + 10);
    EXPECT_TRUE(applied.empty());

    // The clock has not moved since the paused look. This one runs at once because last_check is
    // still the start, three seconds ago.
    EXPECT_TRUE(look(false));
    EXPECT_TRUE(preferences.compact);
    ASSERT_EQ(applied.size(), 1u);
}

TEST_F(LiveReload, WithoutAnApplyStepThePreferencesAreStillReplaced) {
    watch = start_settings_watch(clock.source());
    write_stamped(R"({"compact":true})", 10);
    clock.advance(std::chrono::seconds(1));
    // Called directly because look() passes the recording step, and this test needs none.
    EXPECT_TRUE(reload_preferences_if_changed(watch, nullptr, preferences, false, clock.source()));
    EXPECT_TRUE(preferences.compact);
}

}  // namespace
}  // namespace sorvel::studio
