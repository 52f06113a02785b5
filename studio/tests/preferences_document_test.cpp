// The preferences document: defaults taken when reading, exact bytes of both forms, round trips
// and every reader message with its position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "studio/documents.hpp"
#include "studio/preferences.hpp"
#include "testing/documents/round_trip.hpp"
#include "testing/studio/studio_fixtures.hpp"

namespace sorvel::studio {
namespace {

// Preferences whose machine-dependent members are fixed texts.
Preferences fixed_preferences() {
    // The remaining members keep the values that Preferences gives itself, so the expected texts
    // below depend on neither the environment nor the folders of the machine.
    // make_default_preferences would not do here, because it takes both roots from its
    // surroundings.
    Preferences preferences;
    preferences.install_root = "/studio/editors";
    preferences.projects_root = "/docs/Sorvel Projects";
    preferences.catalog_url = std::string(default_catalog_url);
    return preferences;
}

// Every line of `text` after the first indented by `spaces` more.
std::string indent(std::string_view text, std::size_t spaces) {
    std::string result;
    for (const char c : text) {
        result.push_back(c);
        // The spaces go in after the line break, so the first line keeps its place behind the key
        // that precedes it. With `spaces` at 4, a theme member that stands 2 deep in a text of its
        // own ends up 6 deep in the preferences.
        if (c == '\n') result.append(spaces, ' ');
    }
    return result;
}

// Copies the first preset, changes nothing but the name and returns what the theme writer makes of
// it. The expected texts embed this result, so a changed colour in the preset does not break the
// parts that are spelled out by hand.
std::string midnight_named(std::string_view name, json::Layout layout) {
    Theme theme = theme_presets()[0];
    theme.name = std::string(name);
    return json::write_document(theme, layout);
}

// The outer keys, their order and the default values are written out in full, while the two themes
// come from the theme writer. The text ends at the closing brace, with no line break after it.
TEST(PreferencesDocument, ExactIndentedBytes) {
    const std::string expected =
        "{\n"
        "  \"schema\": 1,\n"
        "  \"appearance\": {\n"
        "    \"active\": " +
        indent(midnight_named("Midnight", json::Layout::indented), 4) +
        ",\n"
        "    \"custom\": " +
        indent(midnight_named("My theme", json::Layout::indented), 4) +
        "\n"
        "  },\n"
        "  \"ui_scale\": 1.0,\n"
        "  \"compact\": false,\n"
        "  \"reopen_last_project\": true,\n"
        "  \"autosave\": true,\n"
        "  \"autosave_seconds\": 20,\n"
        "  \"preview_muted\": false,\n"
        "  \"preview_volume\": 80,\n"
        "  \"snap\": false,\n"
        "  \"snap_grid\": 10.0,\n"
        "  \"media_stats\": false,\n"
        "  \"install_root\": \"/studio/editors\",\n"
        "  \"projects_root\": \"/docs/Sorvel Projects\",\n"
        "  \"catalog_url\": "
        "\"https://releases.wrenmoor.example/downloads/sorvel-editor/catalog.json\",\n"
        "  \"check_updates\": true,\n"
        "  \"ffmpeg_path\": null\n"
        "}";
    // The result holds either a text or an error, and an error compares unequal to a plain string,
    // so no separate success check is needed.
    EXPECT_EQ(write_preferences_pretty(fixed_preferences()), expected);
    // The theme inside starts as a theme file does.
    EXPECT_TRUE(expected.find("    \"active\": {\n      \"format_version\": 1,\n      \"name\": "
                              "\"Midnight\",\n      \"background\": [\n        13,\n") !=
                std::string::npos);
}

TEST(PreferencesDocument, ExactCompactBytes) {
    // Moves members away from their defaults so that a writer which ignored them would be noticed.
    // Zero is written like other volumes, and the optional path changes from null to a string.
    Preferences preferences = fixed_preferences();
    preferences.ui_scale = 1.2f;
    preferences.snap_grid = 12.5f;
    preferences.compact = true;
    preferences.preview_volume = 0;
    preferences.autosave_seconds = 600;
    // The path holds single backslashes here. The raw string below shows them doubled because JSON
    // escapes them.
    preferences.ffmpeg_path = "C:\\Tools\\ffmpeg.exe";
    const std::string expected =
        R"({"schema":1,"appearance":{"active":)" +
        midnight_named("Midnight", json::Layout::compact) + R"(,"custom":)" +
        midnight_named("My theme", json::Layout::compact) +
        R"(},"ui_scale":1.2,"compact":true,"reopen_last_project":true,"autosave":true,)"
        R"("autosave_seconds":600,"preview_muted":false,"preview_volume":0,"snap":false,)"
        R"("snap_grid":12.5,"media_stats":false,"install_root":"/studio/editors",)"
        R"("projects_root":"/docs/Sorvel Projects","catalog_url":)"
        R"("https://releases.wrenmoor.example/downloads/sorvel-editor/catalog.json",)"
        R"("check_updates":true,"ffmpeg_path":"C:\\Tools\\ffmpeg.exe"})";
    EXPECT_EQ(write_document(preferences, json::Layout::compact), expected);
    // The old content must be replaced, not appended to.
    std::string out = "old";
    ASSERT_TRUE(serialize_preferences_compact(preferences, out));
    EXPECT_EQ(out, expected);
}

// A float has to be written with the fewest digits that read back as the same float. Widened to
// double first, 1.2f would come out as 1.2000000476837158. Whole numbers keep their ".0", and very
// small ones use an exponent.
TEST(PreferencesDocument, FloatsAreShortestSinglePrecisionText) {
    struct Case {
        float value;
        std::string_view text;
    };
    const std::vector<Case> cases{
        {1.2f, "1.2"},     {10.0f, "10.0"}, {0.8f, "0.8"},   {1.6f, "1.6"},
        {200.0f, "200.0"}, {0.1f, "0.1"},   {1e-7f, "1e-7"},
    };
    for (const Case& c : cases) {
        Preferences preferences = fixed_preferences();
        // ui_scale merely carries the number. Values such as 200 and 1e-7 would fail validation,
        // but writing does not apply the preference rules.
        preferences.ui_scale = c.value;
        const auto text = write_document(preferences, json::Layout::compact);
        ASSERT_TRUE(text);
        // The key in front and the comma behind enclose the number, so a longer text such as
        // 1.2000000476837158 cannot pass for 1.2.
        EXPECT_NE(text->find(",\"ui_scale\":" + std::string(c.text) + ","), std::string::npos)
            << c.text;
    }
}

TEST(PreferencesDocument, RoundTripsAndCompactTextsTellRecordsApart) {
    Preferences preferences = fixed_preferences();
    // An empty text means that the round trip found no fault. The second call repeats it with the
    // optional path set, another preset and a scale that has no exact float.
    EXPECT_EQ(test::round_trip_fault(preferences), "");
    preferences.ffmpeg_path = "/usr/bin/ffmpeg";
    preferences.appearance.active = theme_presets()[2];
    preferences.ui_scale = 1.35f;
    EXPECT_EQ(test::round_trip_fault(preferences), "");

    std::string base;
    ASSERT_TRUE(serialize_preferences_compact(fixed_preferences(), base));
    std::string same;
    ASSERT_TRUE(serialize_preferences_compact(fixed_preferences(), same));
    EXPECT_EQ(base, same);
    // Eight equal copies, each changed in a single member, must all give a text different from the
    // base. This lets compact texts stand in for comparing the records themselves.
    std::vector<Preferences> changed(8, fixed_preferences());
    changed[0].snap = true;
    // This is the float right after 1.0, so even neighbouring values must get different texts.
    changed[1].ui_scale = 1.0000001f;
    // A path that is present but empty is written as "", which differs from the null of an absent
    // path.
    changed[2].ffmpeg_path = "";
    // Flipping the lowest bit changes the colour channel by one whatever its value is, without
    // overflow.
    changed[3].appearance.custom.muted[2] ^= 1;
    changed[4].preview_volume = 81;
    changed[5].catalog_url += "?";
    changed[6].schema = 2;
    changed[7].check_updates = false;
    for (const Preferences& other : changed) {
        std::string text;
        ASSERT_TRUE(serialize_preferences_compact(other, text));
        EXPECT_NE(text, base);
    }
}

TEST(PreferencesDocument, PathsThatAreNotUtf8FailTheWrite) {
    // One path member is broken per pass, so a writer that checked just one or two of the three
    // would fail here.
    for (int which = 0; which < 3; ++which) {
        Preferences preferences = fixed_preferences();
        // The bytes 0xff and 0xfe do not occur anywhere in valid UTF-8.
        const std::string bad = "/studio/\xff\xfe";
        if (which == 0) preferences.install_root = bad;
        if (which == 1) preferences.projects_root = bad;
        if (which == 2) preferences.ffmpeg_path = bad;
        EXPECT_EQ(write_preferences_pretty(preferences),
                  std::unexpected(std::string("path contains invalid UTF-8 characters")));
        std::string out = "old";
        EXPECT_FALSE(serialize_preferences_compact(preferences, out));
        // A failed write clears the output, so neither the earlier text nor a half-written
        // document remains in it.
        EXPECT_EQ(out, "");
    }
}

class PreferencesReading : public ::testing::Test {
protected:
    // Reading fills missing members from the environment, so these tests need a studio home and a
    // documents folder of their own.
    test::StudioScratch studio;
};

TEST_F(PreferencesReading, MissingMembersTakeTheDefaultsOfTheMomentOfReading) {
    const Preferences defaults = make_default_preferences();
    EXPECT_EQ(defaults.install_root, studio.home_file("editors"));
    EXPECT_EQ(defaults.projects_root, platform::join_path(studio.documents(), "Sorvel Projects"));
    EXPECT_EQ(parse_preferences_json("{}"), defaults);
    EXPECT_EQ(parse_preferences_json(" \r\n\t{ } \n"), defaults);

    // A key that is present replaces its own default and leaves the others alone.
    Preferences scaled = defaults;
    scaled.ui_scale = 1.2f;
    EXPECT_EQ(parse_preferences_json(R"({"schema":1,"ui_scale":1.2})"), scaled);

    // The variable changes after `defaults` was computed. The new install root below shows that
    // each parse works out the defaults afresh, while a root given in the text wins over them.
    studio.environment.set(std::string(studio_home_variable), studio.scratch.path("other"));
    const auto moved = parse_preferences_json(R"({"projects_root":"/p"})");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->install_root, platform::join_path(studio.scratch.path("other"), "editors"));
    EXPECT_EQ(moved->projects_root, "/p");
}

TEST_F(PreferencesReading, ExtraKeysAreSkippedOutsideThemes) {
    // Unknown keys are passed over with their whole value, nested ones included, both at the top
    // level and between the two themes. The themes in the text equal the default ones, so `snap`
    // is the sole difference.
    Preferences expected = make_default_preferences();
    expected.snap = true;
    EXPECT_EQ(parse_preferences_json(
                  R"({"comment":{"deep":[1,{"x":null}]},"snap":true,"appearance":{"active":)" +
                  midnight_named("Midnight", json::Layout::compact) + R"(,"note":"x","custom":)" +
                  midnight_named("My theme", json::Layout::compact) + "}}"),
              expected);
}

TEST_F(PreferencesReading, FfmpegPathNullOrMissingIsNone) {
    for (const std::string_view text : {R"({"ffmpeg_path":null})", "{}"}) {
        const auto read = parse_preferences_json(text);
        ASSERT_TRUE(read) << text;
        EXPECT_EQ(read->ffmpeg_path, std::nullopt) << text;
    }
    const auto set = parse_preferences_json(R"({"ffmpeg_path":"C:\\ff mpeg.exe"})");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->ffmpeg_path, std::optional<std::string>("C:\\ff mpeg.exe"));
}

TEST_F(PreferencesReading, ValuesOutOfTheRulesStillRead) {
    // Reading checks that a value fits its type, not that it makes sense: 150 fits in a u8 and -3
    // converts to a float. Refusing such values is left to validate_preferences.
    const auto read = parse_preferences_json(
        R"({"schema":2,"preview_volume":150,"ui_scale":-3,"install_root":"","catalog_url":"http://x"})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->schema, 2u);
    EXPECT_EQ(read->preview_volume, 150);
    EXPECT_EQ(read->ui_scale, -3.0f);
    EXPECT_EQ(read->install_root, "");
}

TEST_F(PreferencesReading, ReaderMessagesWithPositions) {
    // The compact form has no line breaks, so an embedded theme takes up one line and the expected
    // line numbers stay easy to count.
    const std::string active = midnight_named("Midnight", json::Layout::compact);
    struct Case {
        std::string text;
        std::string error;
    };
    // The column is that of the last byte consumed. In {"preview_volume":300} the key ends at
    // column 17, the colon is 18 and the digits are 19 to 21, hence column 21. A repeated key is
    // reported at its closing quote, before its value is read. A list in place of a string is
    // refused before its bracket is consumed, so the column is still that of the colon. An integer
    // of 2^64 no longer fits in a u64 and is reported as floating point.
    const std::vector<Case> cases{
        {R"({"preview_volume":300})",
         "invalid value: integer `300`, expected u8 at line 1 column 21"},
        {R"({"schema":1.0})",
         "invalid type: floating point `1.0`, expected u32 at line 1 column 13"},
        {R"({"schema":-1})", "invalid value: integer `-1`, expected u32 at line 1 column 12"},
        {R"({"autosave_seconds":5.5})",
         "invalid type: floating point `5.5`, expected u64 at line 1 column 23"},
        {R"({"autosave_seconds":18446744073709551616})",
         "invalid type: floating point `1.8446744073709552e+19`, expected u64 at line 1 column 40"},
        {R"({"ui_scale":"1"})", "invalid type: string \"1\", expected f32 at line 1 column 15"},
        {R"({"ui_scale":null})", "invalid type: null, expected f32 at line 1 column 16"},
        {R"({"compact":1})", "invalid type: integer `1`, expected a boolean at line 1 column 12"},
        {R"({"install_root":7})",
         "invalid type: integer `7`, expected path string at line 1 column 17"},
        {R"({"projects_root":null})",
         "invalid type: null, expected path string at line 1 column 21"},
        {R"({"ffmpeg_path":false})",
         "invalid type: boolean `false`, expected path string at line 1 column 20"},
        {R"({"catalog_url":["https://x"]})",
         "invalid type: sequence, expected a string at line 1 column 15"},
        {R"({"snap":true,"snap":false})", "duplicate field `snap` at line 1 column 19"},
        {"{\n  \"appearance\": {\n    \"active\": " + active + "\n  }\n}",
         "missing field `custom` at line 4 column 3"},
        {R"({"appearance":{}})", "missing field `active` at line 1 column 16"},
        {R"({"appearance":{"active":)" + active + R"(,"custom":{"format_version":1,"x":1}}})",
         "unknown field `x`, expected one of `format_version`, `name`, `background`, `panel`, "
         "`surface`, `border`, `text`, `muted`, `accent`, `success` at line 1 column 269"},
        {R"({"appearance":{"active":{"format_version":1,"name":"A","background":[1,2]}}})",
         "invalid length 2, expected an array of length 3 at line 1 column 73"},
        {R"({"appearance":[]})",
         "invalid length 0, expected struct Appearance with 2 elements "
         "at line 1 column 16"},
        {R"({"appearance":"Midnight"})",
         "invalid type: string \"Midnight\", expected struct Appearance at line 1 column 24"},
        {R"({} {})", "trailing characters at line 1 column 4"},
        {R"({"snap":true,})", "trailing comma at line 1 column 14"},
        {"", "EOF while parsing a value at line 1 column 0"},
        {"{\"snap\":tru}", "expected ident at line 1 column 12"},
        {"\"x\"", "invalid type: string \"x\", expected struct Preferences at line 1 column 3"},
    };
    for (const Case& c : cases) {
        const auto result = parse_preferences_json(c.text);
        // A text that is accepted by mistake yields "(accepted)", which equals none of the
        // expected messages, so the case fails with a readable difference.
        EXPECT_EQ(result ? std::string("(accepted)") : result.error(), c.error) << c.text;
    }
}

}  // namespace
}  // namespace sorvel::studio
