// Interpolating story values into text, and the built-in runtime text values.
#include <gtest/gtest.h>

#include <string>

#include "core/values/builtin_values.hpp"
#include "core/values/interpolate.hpp"

namespace sorvel::values {
namespace {

using model::story_value::Bool;
using model::story_value::Text;

// The interpolated text, or "error: " and the message.
std::string outcome(std::string_view text, const StoryValues& values) {
    // Success and failure are folded into one string so that a table row can expect either. The
    // prefix keeps an error from matching a row that expects plain text.
    auto result = interpolate_story_values(text, values);
    return result ? *result : "error: " + result.error();
}

struct Case {
    std::string text;
    std::string outcome;
};

TEST(ValuesInterpolate, WithoutValuesTheTextIsUnchanged) {
    // With no values even the escapes stay as written: "{{met}}" keeps both pairs of braces here
    // but shrinks to "{met}" in the next test.
    const Case cases[] = {
        {"Hello {nobody}", "Hello {nobody}"},
        {"{{met}} }}", "{{met}} }}"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(outcome(c.text, {}), c.outcome) << c.text;
}

TEST(ValuesInterpolate, PlaceholdersEscapesAndLiteralBraces) {
    // `name` holds a placeholder and a double brace to show that inserted text is not scanned
    // again. The 96-character key has the greatest length an identifier may have.
    const StoryValues values{
        {"met", Bool{true}},
        {"shy", Bool{false}},
        {"name", Text{"{met} Ana}}"}},
        {std::string(96, 'n'), Text{"long"}},
    };
    const std::string unknown_x =
        "error: Unknown story value '{x}'; declare it in Story values, or use double braces for "
        "literal text";
    // Double braces are read from the left: "{{{met}" gives "{" for the first two and then "Yes"
    // for "{met}". An opening brace not followed by an identifier and a closing brace stays
    // literal, so "{a{met}" gives "{aYes" and a 97-character name is left alone. A well-formed but
    // unknown name turns the whole result into an error naming the first such placeholder. The
    // escaped "{{x}}" does not count as one.
    const Case cases[] = {
        {"{met}", "Yes"},
        {"{shy}", "No"},
        {"Hi {name}!", "Hi {met} Ana}}!"},  // a value's text is not interpolated again
        {"{{met}}", "{met}"},
        {"{{{met}", "{Yes"},
        {"{met}}}", "Yes}"},
        {"a } b", "a } b"},
        {"}{met}", "}Yes"},
        {"{", "{"},
        {"{met", "{met"},
        {"{}", "{}"},
        {"{ met}", "{ met}"},
        {"{me t}", "{me t}"},
        {"{m.t}", "{m.t}"},
        {"{caf\xC3\xA9}", "{caf\xC3\xA9}"},
        {"{" + std::string(96, 'n') + "}", "long"},
        {"{" + std::string(97, 'n') + "}", "{" + std::string(97, 'n') + "}"},
        {"{{" + std::string(96, 'n') + "}", "{" + std::string(96, 'n') + "}"},
        {"{a{met}", "{aYes"},
        {"{x}", unknown_x},
        {"{met} {x} {y}", unknown_x},
        {"{{x}} {x}", unknown_x},
        {"{-}",
         "error: Unknown story value '{-}'; declare it in Story values, or use double braces "
         "for literal text"},
    };
    for (const auto& c : cases) EXPECT_EQ(outcome(c.text, values), c.outcome) << c.text;
}

// Run on large adversarial inputs: a scan that looked for the closing brace from every opening
// brace would take quadratic time here.
TEST(ValuesInterpolate, LargeTextsOfOpeningBraces) {
    // At least one value is needed, because without any the text is returned unchanged and the
    // scan would not be tested.
    const StoryValues values{{"a", Text{"A"}}};
    constexpr std::size_t size = 16u << 20;
    const std::string braces(size, '{');
    // Each pair of braces becomes one, so 16,777,216 braces shrink to 8,388,608.
    EXPECT_EQ(outcome(braces, values), std::string(size / 2, '{'));
    std::string mixed;
    mixed.reserve(size);
    while (mixed.size() < size) mixed += "{b";
    // No name is ever closed here, so each brace stays literal.
    EXPECT_EQ(outcome(mixed, values), mixed);
    // One brace is followed by 16 million name characters and no closing brace.
    const std::string open_then_names = "{" + std::string(size, 'b');
    EXPECT_EQ(outcome(open_then_names, values), open_then_names);
    std::string placeholders;
    while (placeholders.size() < size) placeholders += "{a}";
    // The loop stops at the first length that reaches `size`. As 16,777,216 is 3 × 5,592,405 + 1,
    // it takes one more placeholder, hence the + 1.
    EXPECT_EQ(outcome(placeholders, values), std::string(size / 3 + 1, 'A'));
}

TEST(ValuesBuiltin, AddsTheEightRuntimeTextsOverDeclaredValues) {
    // `save_mode` clashes with a built-in name and has another type. The built-in text must
    // replace it, while `courage` is kept, which makes nine entries.
    const StoryValues declared{{"save_mode", Bool{true}}, {"courage", Text{"high"}}};
    const StoryValues expected{
        {"courage", Text{"high"}},
        {"dialogue_text", Text{""}},
        {"playback_mode", Text{""}},
        {"reading_sample", Text{"Your story, at your own pace."}},
        {"reading_status", Text{""}},
        {"save_mode", Text{"Save your story"}},
        {"save_status", Text{"Choose a saved moment"}},
        {"speaker_name", Text{""}},
        {"status_message", Text{""}},
    };
    EXPECT_EQ(build_builtin_text_values(declared), expected);
    EXPECT_EQ(build_builtin_text_values({}).size(), 8u);
}

}  // namespace
}  // namespace sorvel::values
