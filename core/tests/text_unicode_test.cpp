// White space, trimming and character counts of UTF-8 text.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/text/unicode.hpp"
#include "core/text/utf8.hpp"

namespace sorvel::text {
namespace {

TEST(TextUnicode, WhiteSpaceIsExactlyTheUnicodeProperty) {
    const char32_t white[] = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,   0xA0,  0x1680,
                              0x2000, 0x2005, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
    for (const char32_t c : white) EXPECT_TRUE(is_white_space(c)) << static_cast<unsigned>(c);
    // Near misses: other controls, the zero-width space, the byte-order mark, U+180E (no longer
    // White_Space), and the neighbours of each range.
    const char32_t other[] = {0x00,   0x08,   0x0E,   0x1F,   0x21,   0x84,   0x86,
                              0x9F,   0xA1,   0x180E, 0x1FFF, 0x200B, 0x2027, 0x202A,
                              0x2060, 0x2FFF, 0x3001, 0xFEFF, 0xFFFD};
    for (const char32_t c : other) EXPECT_FALSE(is_white_space(c)) << static_cast<unsigned>(c);
}

struct TrimCase {
    std::string_view text;
    std::string_view trimmed;
};

TEST(TextUnicode, TrimsUnicodeWhiteSpaceAtBothEnds) {
    const TrimCase cases[] = {
        {"", ""},
        {"   ", ""},
        {"\t\n\v\f\r a b \r\n", "a b"},
        {"\xC2\x85x\xC2\xA0", "x"},                                  // U+0085, U+00A0 (two bytes)
        {"\xE3\x80\x80name\xE2\x80\xAF", "name"},                    // U+3000, U+202F (three bytes)
        {"\xE1\x9A\x80\xE2\x80\x8A", ""},                            // U+1680, U+200A only
        {"\xE2\x80\x8Bx\xE2\x80\x8B", "\xE2\x80\x8Bx\xE2\x80\x8B"},  // U+200B is not white
        {"\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},                          // nor is the byte-order mark
        {"x\xC2", "x\xC2"},                                          // a cut sequence is kept
        {"\x80 x \xA0", "\x80 x \xA0"},                      // stray continuation bytes are kept
        {" \xF0\x9F\x98\x80 ", "\xF0\x9F\x98\x80"},          // a four-byte character
        {"\xC0\xA0x\xE0\x80\xA0", "\xC0\xA0x\xE0\x80\xA0"},  // overlong spaces are not white
    };
    for (const auto& c : cases) EXPECT_EQ(trim_white_space(c.text), c.trimmed) << c.text;
    EXPECT_TRUE(is_blank(" \xE3\x80\x80\t"));
    EXPECT_FALSE(is_blank(" ._"));
}

TEST(TextUnicode, FindsWhiteSpaceAnywhere) {
    EXPECT_FALSE(contains_white_space("https://example.org/a"));
    EXPECT_TRUE(contains_white_space("https://exa mple.org"));
    EXPECT_TRUE(contains_white_space("https://example.org/\xE2\x80\xA8"));  // U+2028
    EXPECT_TRUE(contains_white_space("https://example.org/\xC2\x85"));      // U+0085
    EXPECT_FALSE(contains_white_space("https://example.org/\xC3\xA9"));     // é
    EXPECT_FALSE(contains_white_space("https://example.org/\xC0\xA0"));     // overlong space
}

TEST(TextUnicode, CountsScalarValuesNotBytes) {
    EXPECT_EQ(count_characters(""), 0u);
    EXPECT_EQ(count_characters("abc"), 3u);
    EXPECT_EQ(count_characters("\xC3\xA9t\xC3\xA9"), 3u);
    EXPECT_EQ(count_characters("\xE3\x81\x82\xF0\x9F\x98\x80"), 2u);
}

}  // namespace
}  // namespace sorvel::text

TEST(TextUtf8, ValidityFollowsTheWellFormedSequences) {
    const struct {
        std::string_view text;
        bool valid;
    } cases[] = {
        {"", true},
        {"--hub-review", true},
        {"caf\xC3\xA9 \xE3\x81\x82 \xF0\x9F\x98\x80", true},
        {"\xC3", false},              // cut short
        {"\xC0\xA0", false},          // overlong
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"a\xFF", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sorvel::text::is_valid_utf8(c.text), c.valid) << c.text;
    }
}
