// The shared project rules: identifiers, safe relative paths, story text, stage rectangles, ranges.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>

#include "core/validate/rules.hpp"

namespace sorvel::validate {
namespace {

// Both string tables below use this row. The text is a std::string rather than a view or a char
// pointer, so a row can build a 96-character name or hold a zero byte inside its text.
struct TextCase {
    std::string text;
    bool accepted;
};

TEST(ValidateRules, Identifiers) {
    // Length is tested on both sides of its limit: 96 characters pass and 97 fail. The zero-byte
    // row passes the length 3 explicitly, because the literal alone would stop at "a" and become a
    // valid name. The row with bytes C3 A9 shows that a UTF-8 letter outside ASCII is refused.
    const TextCase cases[] = {
        {"a", true},
        {"Hero_2-b", true},
        {std::string(96, 'x'), true},
        {std::string(97, 'x'), false},
        {"", false},
        {"a b", false},
        {"a.b", false},
        {"a/b", false},
        {"caf\xC3\xA9", false},
        {std::string("a\0b", 3), false},
        {"{x}", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_identifier(c.text), c.accepted) << c.text;
}

TEST(ValidateRules, SafeRelativePaths) {
    // The dot rule applies to whole segments between slashes. "..." and "images/..png" pass
    // because no segment equals "." or "..", while "a/.." and "images/./bg.png" fail. Empty
    // segments fail wherever they fall: at the start, at the end or between two slashes. A drive
    // prefix fails even without a slash, as in "c:bg.png".
    const TextCase cases[] = {
        {"images/bg.png", true},
        {"bg.png", true},
        {"a/b/c", true},
        {"...", true},
        {".hidden/x", true},
        {"images/..png", true},
        {"", false},
        {"/bg.png", false},
        {"images/", false},
        {"images//bg.png", false},
        {"images/./bg.png", false},
        {"../bg.png", false},
        {"a/..", false},
        {".", false},
        {"..", false},
        {"C:/bg.png", false},
        {"c:bg.png", false},
        {"images\\bg.png", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_safe_relative_path(c.text), c.accepted) << c.text;
}

TEST(ValidateRules, StoryTextCountsCharacters) {
    using model::story_value::Bool;
    using model::story_value::Text;
    std::string wide;
    for (int i = 0; i < 1024; ++i) wide += "\xC3\xA9";  // 1024 characters, 2048 bytes
    struct Case {
        model::StoryValue value;
        bool accepted;
    };
    // The limit is 1024 characters, not bytes: `wide` passes with 2048 bytes, and one more "a"
    // makes 1025 characters and fails. An empty text passes, a zero byte fails, and a Bool has no
    // length to check.
    const Case cases[] = {
        {Bool{true}, true},
        {Text{""}, true},
        {Text{std::string(1024, 'a')}, true},
        {Text{std::string(1025, 'a')}, false},
        {Text{wide}, true},
        {Text{wide + "a"}, false},
        {Text{std::string("a\0", 2)}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_valid_optional_text(c.value), c.accepted);
}

TEST(ValidateRules, StageRectanglesSumInSinglePrecision) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        std::array<float, 4> rect;
        bool accepted;
    };
    // Each rectangle is x, y, width, height. A far edge may reach 1.001, so 0.5 + 0.501 passes and
    // 0.5 + 0.502 fails. The 1.001f row needs a single-precision limit, since that float is about
    // 1.00100005 and a comparison with the double 1.001 would refuse it. Negative zero passes as a
    // position but fails as a width, which must be greater than zero.
    const Case cases[] = {
        {{0, 0, 1, 1}, true},           {{0.5f, 0, 0.501f, 1}, true},
        {{0.5f, 0, 0.502f, 1}, false},  {{0, 0.5f, 1, 0.501f}, true},
        {{0, 0.5f, 1, 0.502f}, false},  {{0, 0, 1.001f, 1.001f}, true},
        {{-0.0f, -0.0f, 1, 1}, true},   {{0, 0, 0, 1}, false},
        {{0, 0, 1, 0}, false},          {{-0.001f, 0, 0.5f, 0.5f}, false},
        {{0, 0, -0.0f, 1}, false},      {{nan, 0, 0.5f, 0.5f}, false},
        {{0, 0, nan, 0.5f}, false},     {{0, 0, 0.5f, inf}, false},
        {{-inf, 0, 0.5f, 0.5f}, false},
    };
    // The four numbers are printed on failure because the rows have no names.
    for (const auto& c : cases) {
        EXPECT_EQ(is_valid_stage_rect(c.rect), c.accepted)
            << c.rect[0] << " " << c.rect[1] << " " << c.rect[2] << " " << c.rect[3];
    }
}

TEST(ValidateRules, RangesRefuseNanAndLetNegativeZeroPass) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Both ends of the range belong to it.
    EXPECT_TRUE(finite_in(0.01f, 0.01f, 20.0f));
    EXPECT_TRUE(finite_in(20.0f, 0.01f, 20.0f));
    EXPECT_FALSE(finite_in(0.009f, 0.01f, 20.0f));
    EXPECT_FALSE(finite_in(nan, 0.01f, 20.0f));
    // Infinity is refused even when it equals the upper bound, so comparing with the bounds is not
    // enough.
    EXPECT_FALSE(finite_in(inf, 0.0f, inf));
    EXPECT_TRUE(finite_in(-0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(finite_not_negative(-0.0f));
    EXPECT_TRUE(finite_not_negative(1e30f));
    // There is no tolerance below zero: a tiny negative number fails, although -0.0f passes
    // because it compares equal to zero.
    EXPECT_FALSE(finite_not_negative(-1e-30f));
    EXPECT_FALSE(finite_not_negative(nan));
    EXPECT_FALSE(finite_not_negative(inf));
}

TEST(ValidateRules, AsciiLowerLeavesOtherBytes) {
    EXPECT_EQ(ascii_lower("Project.SORVEL.json"), "project.sorvel.json");
    // C3 89 is a capital letter in UTF-8. Its bytes must come back unchanged while the ASCII "T"
    // between them is lowered.
    EXPECT_EQ(ascii_lower("\xC3\x89T\xC3\x89"), "\xC3\x89t\xC3\x89");
}

}  // namespace
}  // namespace sorvel::validate
