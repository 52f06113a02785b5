// The full lower-case mapping: one-to-one letters of several scripts, the one-to-many mapping,
// text without a mapping and malformed bytes.
#include <gtest/gtest.h>

#include "core/text/lower_case.hpp"

namespace sorvel::text {
namespace {

struct LowerCase {
    const char* name;
    std::string_view text;
    std::string_view lower;
};

const LowerCase lower_cases[] = {
    {"ascii", "Hello, WORLD 42", "hello, world 42"},
    {"latin-1", "\u00c0\u00c9\u00d6\u00de \u00d7", "\u00e0\u00e9\u00f6\u00fe \u00d7"},
    {"dotted capital I becomes i and a combining dot", "\u0130stanbul", "i\u0307stanbul"},
    {"sharp s stays; capital sharp s lowers to it", "\u00df\u1e9e", "\u00df\u00df"},
    {"Kelvin and Angstrom signs", "\u212a\u212b", "k\u00e5"},
    {"Greek, final sigma not context-dependent", "\u039f\u0394\u03a5\u03a3\u03a3\u0395\u03a5\u03a3",
     "\u03bf\u03b4\u03c5\u03c3\u03c3\u03b5\u03c5\u03c3"},
    {"Greek with tonos", "\u0386\u0388\u038c", "\u03ac\u03ad\u03cc"},
    {"Cyrillic", "\u0416\u0401\u041b\u0422\u042b\u0419", "\u0436\u0451\u043b\u0442\u044b\u0439"},
    {"Armenian", "\u0531\u0532\u0556", "\u0561\u0562\u0586"},
    {"Deseret", "\U00010400\U00010427", "\U00010428\U0001044f"},
    {"lower case and CJK unchanged", "\u3042\u65e5\u672c abc", "\u3042\u65e5\u672c abc"},
    {"title-case digraph", "\u01c5\u01c4", "\u01c6\u01c6"},
    {"malformed bytes kept", "A\xff\xc3(B\xe2\x82", "a\xff\xc3(b\xe2\x82"},
    {"empty", "", ""},
};

TEST(LowerCaseTest, MapsEveryCodePointInFull) {
    for (const LowerCase& c : lower_cases) {
        EXPECT_EQ(to_lower_case(c.text), c.lower) << c.name;
    }
}

TEST(LowerCaseTest, CodePointsWithoutMappingAreTheirOwn) {
    char32_t out[3];
    ASSERT_EQ(lower_case_code_point(U'\u0130', out), 2);
    EXPECT_EQ(out[0], U'i');
    EXPECT_EQ(out[1], U'\u0307');
    for (const char32_t c : {U'\0', U'a', U'\u00d7', U'\u0131', U'\U0010ffff'}) {
        ASSERT_EQ(lower_case_code_point(c, out), 1);
        EXPECT_EQ(out[0], c);
    }
}

}  // namespace
}  // namespace sorvel::text
