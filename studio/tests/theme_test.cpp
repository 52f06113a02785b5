// Themes: the theme rule at its boundaries, the built-in themes, the theme file's exact bytes and
// every reader message.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/json/document.hpp"
#include "studio/theme.hpp"
#include "testing/documents/read_support.hpp"
#include "testing/documents/round_trip.hpp"
#include "testing/studio/studio_fixtures.hpp"

namespace sorvel::studio {
namespace {

// Pins down the theme rule, the built-in themes and both JSON forms through the public functions
// of the studio namespace. Themes are mostly built by copying a preset and changing one or two
// fields, so a failing check points at the changed field. The larger tests are tables: a row holds
// an input and the exact message expected, and the row's input is streamed into the failure text.
// Message texts, key order and column numbers are compared literally, so changing the reader, the
// writer or the schema means updating the strings here.
std::string repeat(std::string_view piece, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += piece;
    return text;
}

// Starts from the Midnight preset so that the colours are ordinary and only the name and version
// vary. Neither value is checked here, which lets callers build themes that break the rule.
Theme named(std::string name, std::uint32_t version = 1) {
    Theme theme = theme_presets()[0];
    theme.name = std::move(name);
    theme.format_version = version;
    return theme;
}

TEST(ThemeRule, VersionThenNameAtEveryBoundary) {
    // The constants are string views, which do not convert implicitly to the optional string in a
    // row, so they are copied into strings first.
    const std::string version(unsupported_theme_version);
    const std::string length(theme_name_length);
    struct Case {
        std::string name;
        std::uint32_t version;
        std::optional<std::string> message;
    };
    // Versions 0 and 2 sit on either side of the one valid value. The name rows work the 80-byte
    // limit from both sides and count bytes, not characters: 27 characters can be too long while
    // 40 pass. A row with no message expects the theme to be accepted.
    const std::vector<Case> cases{
        {"Midnight", 1, std::nullopt},
        {"Midnight", 2, version},
        {"Midnight", 0, version},
        {"", 2, version},  // the version is checked first
        {"", 1, length},
        {repeat("a", 80), 1, std::nullopt},
        {repeat("a", 81), 1, length},
        {" " + repeat("a", 79), 1, std::nullopt},  // 80 bytes with a leading space
        {repeat(" ", 10) + repeat("a", 70), 1, std::nullopt},
        {" " + repeat("a", 80), 1, length},  // the untrimmed name counts
        {"   ", 1, length},
        {"\t \t", 1, length},
        {"\xe3\x80\x80\xe3\x80\x80", 1, length},    // ideographic spaces
        {"\xc2\xa0\xe2\x80\xa8\r\n", 1, length},    // no-break space, line separator
        {"\xe2\x80\x8b", 1, std::nullopt},          // a zero-width space is not white space
        {repeat("\xc3\xa9", 40), 1, std::nullopt},  // 40 two-byte characters: 80 bytes
        {repeat("\xe6\x97\xa5", 27), 1, length},    // 27 three-byte characters: 81 bytes
        {" x ", 1, std::nullopt},
    };
    for (const Case& c : cases) {
        // Uses EXPECT, not ASSERT, so one failing row does not hide the results of the rows after
        // it.
        EXPECT_EQ(test::message_of(validate_theme(named(c.name, c.version))), c.message) << c.name;
    }
}

TEST(ThemeRule, NameIsNeverTrimmed) {
    // The name has two spaces on each side, 8 bytes in total, so trimming in the parser would show
    // up in the comparison at the end.
    auto theme = parse_theme_json(R"({"format_version":1,"name":"  Dusk  ","background":[0,0,0],)"
                                  R"("panel":[0,0,0],"surface":[0,0,0],"border":[0,0,0],)"
                                  R"("text":[0,0,0],"muted":[0,0,0],"accent":[0,0,0],)"
                                  R"("success":[0,0,0]})");
    // Must stop the test on failure, because the lines below dereference the result.
    ASSERT_TRUE(theme) << theme.error();
    EXPECT_TRUE(validate_theme(*theme));
    EXPECT_EQ(theme->name, "  Dusk  ");
}

TEST(ThemePresets, NamesColoursAndDefaultAppearance) {
    const auto& presets = theme_presets();
    ASSERT_EQ(presets.size(), 3u);
    EXPECT_EQ(presets[0].name, "Midnight");
    EXPECT_EQ(presets[1].name, "Warm Dark");
    EXPECT_EQ(presets[2].name, "Light");
    // The presets are written as positional lists of eight numbers. Checking the first and last
    // colour of one theme and two inner colours of another catches a list that has shifted by a
    // place.
    EXPECT_EQ(presets[1].background, (Rgb{0x19, 0x18, 0x18}));
    EXPECT_EQ(presets[1].success, (Rgb{0x9b, 0xc5, 0x91}));
    EXPECT_EQ(presets[2].surface, (Rgb{255, 255, 255}));
    EXPECT_EQ(presets[2].accent, (Rgb{0x2a, 0x62, 0xc8}));
    for (const Theme& theme : presets) {
        EXPECT_EQ(theme.format_version, 1u);
        EXPECT_TRUE(validate_theme(theme)) << theme.name;
    }
    const Appearance appearance = make_default_appearance();
    EXPECT_EQ(appearance.active, presets[0]);
    // Compares whole themes, so the custom theme must match Midnight in its version and colours
    // and differ in name alone.
    Theme custom = presets[0];
    custom.name = "My theme";
    EXPECT_EQ(appearance.custom, custom);
    EXPECT_TRUE(validate_theme(appearance.custom));
}

// The raw string opens directly at the brace and ends at the closing one, so the expected text has
// no newline at either end. The indentation inside it is part of the comparison and must not be
// reformatted. Colours appear as decimal bytes: 0x0d0f19 in the preset becomes 13, 15, 25.
constexpr std::string_view midnight_pretty = R"({
  "format_version": 1,
  "name": "Midnight",
  "background": [
    13,
    15,
    25
  ],
  "panel": [
    21,
    24,
    37
  ],
  "surface": [
    31,
    35,
    52
  ],
  "border": [
    53,
    60,
    82
  ],
  "text": [
    236,
    240,
    250
  ],
  "muted": [
    164,
    175,
    198
  ],
  "accent": [
    161,
    143,
    255
  ],
  "success": [
    100,
    216,
    179
  ]
})";

// The same theme without any white space. The compiler joins the adjacent literals, so the line
// breaks in this source do not enter the text.
constexpr std::string_view midnight_compact =
    R"({"format_version":1,"name":"Midnight","background":[13,15,25],"panel":[21,24,37],)"
    R"("surface":[31,35,52],"border":[53,60,82],"text":[236,240,250],"muted":[164,175,198],)"
    R"("accent":[161,143,255],"success":[100,216,179]})";

TEST(ThemeFile, ExactBytesOfBothForms) {
    EXPECT_EQ(write_theme_pretty(theme_presets()[0]), midnight_pretty);
    EXPECT_EQ(json::write_document(theme_presets()[0], json::Layout::compact), midnight_compact);
    Theme escaped = theme_presets()[2];
    // Mixes characters that JSON must escape (quote, backslash, tab) with a three-byte UTF-8
    // character that is expected to be written as it is.
    escaped.name = "Quote \" back \\ tab \t \xe6\x97\xa5";
    // The raw pieces hold the escapes as two characters each, as in the file. The UTF-8 bytes need
    // an ordinary literal between them, since a raw literal would keep the backslashes. The
    // background that follows is 0xe7eaf0, so 231, 234, 240.
    EXPECT_TRUE(json::write_document(escaped, json::Layout::compact)
                    .starts_with(R"({"format_version":1,"name":"Quote \" back \\ tab \t )"
                                 "\xe6\x97\xa5"
                                 R"(","background":[231,234,240],)"));
}

TEST(ThemeFile, RoundTripsEveryPreset) {
    for (const Theme& theme : theme_presets()) {
        EXPECT_EQ(test::round_trip_fault(theme), "") << theme.name;
        // Compares the expected object directly with the theme: a parse error counts as unequal
        // instead of being dereferenced.
        EXPECT_EQ(parse_theme_json(write_theme_pretty(theme)), theme);
    }
    // Version 7 would fail the theme rule, yet it must survive the round trip, because reading and
    // writing do not apply that rule.
    Theme odd = named("\xe2\x80\x8b \"x\"\n", 7);
    // Includes 0 and 255, the two ends of what a colour byte can hold.
    odd.success = {0, 255, 128};
    EXPECT_EQ(test::round_trip_fault(odd), "");
}

// A theme object whose keys after "name" are `rest`.
std::string theme_with(std::string_view rest) {
    // The fixed start is 31 bytes long, so `rest` begins at column 32; the expected columns below
    // depend on this. It ends in a comma, so `rest` must hold at least one key for the text to be
    // valid JSON.
    return std::string(R"({"format_version":1,"name":"T",)") + std::string(rest) + "}";
}

// These 137 bytes make the full theme 31 + 137 + 1 = 169 bytes long, which is why a stray "x"
// after one space is reported at column 171.
constexpr std::string_view colours =
    R"("background":[1,2,3],"panel":[1,2,3],"surface":[1,2,3],"border":[1,2,3],)"
    R"("text":[1,2,3],"muted":[1,2,3],"accent":[1,2,3],"success":[1,2,3])";

// Lists the keys in the order of the schema's fields, so adding or moving a field there changes
// this text too.
constexpr std::string_view expected_keys =
    "expected one of `format_version`, `name`, `background`, `panel`, `surface`, `border`, "
    "`text`, `muted`, `accent`, `success`";

TEST(ThemeFile, ReaderMessagesWithPositions) {
    const std::string full = theme_with(colours);
    // The base text must parse by itself, or the rows built from it would fail for a different
    // reason than the one they test.
    ASSERT_TRUE(parse_theme_json(full)) << parse_theme_json(full).error();
    const std::string unknown_comment = "unknown field `comment`, " + std::string(expected_keys);
    const std::string unknown_case = "unknown field `Name`, " + std::string(expected_keys);
    struct Case {
        std::string text;
        std::string error;
    };
    // Columns count from 1 and point at the last byte read when the error was found: the closing
    // quote of an unknown key, the closing brace for a missing field, the last digit of a bad
    // number. For `[1,2,256]` the array opens at column 45 and 256 fills columns 50 to 52, so the
    // error is at 52.
    const std::vector<Case> cases{
        {R"({"format_version":1,"comment":"x"})", unknown_comment + " at line 1 column 29"},
        {theme_with(std::string(colours) + R"(,"comment":null)"),
         unknown_comment + " at line 1 column 178"},
        {"{\n  \"Name\": \"T\"\n}", unknown_case + " at line 2 column 8"},
        {R"({"format_version":1})", "missing field `name` at line 1 column 20"},
        {R"({"name":"T","background":[1,2,3]})",
         "missing field `format_version` at line 1 column 33"},
        {theme_with(R"("background":[1,2,3])"), "missing field `panel` at line 1 column 52"},
        {R"({"format_version":1,"format_version":1})",
         "duplicate field `format_version` at line 1 column 36"},
        {theme_with(R"("background":[1,2])"),
         "invalid length 2, expected an array of length 3 at line 1 column 49"},
        {theme_with(R"("background":[1,2,3,4])"), "trailing characters at line 1 column 52"},
        {theme_with(R"("background":[1,2,256])"),
         "invalid value: integer `256`, expected u8 at line 1 column 52"},
        {theme_with(R"("background":[1,2,-1])"),
         "invalid value: integer `-1`, expected u8 at line 1 column 51"},
        {theme_with(R"("background":"#0d0f19")"),
         "invalid type: string \"#0d0f19\", expected an array of length 3 at line 1 column 53"},
        {R"({"format_version":1.0})",
         "invalid type: floating point `1.0`, expected u32 at line 1 column 21"},
        {R"({"format_version":4294967296})",
         "invalid value: integer `4294967296`, expected u32 at line 1 column 28"},
        {R"({"format_version":1,"name":7})",
         "invalid type: integer `7`, expected a string at line 1 column 28"},
        {full + " x", "trailing characters at line 1 column 171"},
        {"[]", "invalid length 0, expected struct Theme with 10 elements at line 1 column 2"},
        {"7", "invalid type: integer `7`, expected struct Theme at line 1 column 1"},
    };
    for (const Case& c : cases) {
        const auto result = parse_theme_json(c.text);
        // A text that is wrongly accepted yields "(accepted)", which matches no expected message
        // and so fails the row.
        EXPECT_EQ(result ? std::string("(accepted)") : result.error(), c.error) << c.text;
    }
}

}  // namespace
}  // namespace sorvel::studio
