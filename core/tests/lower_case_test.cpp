// The full lower-case mapping: one-to-one letters of several scripts, the one-to-many mapping,
// the final sigma, text without a mapping and malformed bytes.
#include <gtest/gtest.h>

#include <span>

#include "core/text/lower_case.hpp"

namespace sorvel::text {
namespace {

// Lowers UTF-8 text and compares the outcome with what a table row expects. A row holds the input,
// the expected text and a label, and one helper runs a whole table through to_lower_case, so
// another mapping needs a row and no new test. The last test calls lower_case_code_point directly,
// where no surrounding text can influence the result.
struct LowerCase {
    const char* name;
    std::string_view text;
    std::string_view lower;
};

// Malformed bytes pass through while the letters around them still change: in A FF C3 ( B E2 82
// the C3 has no continuation byte after it and E2 82 lacks its third byte, so only A and B differ.
// A hex escape takes in every hex digit that follows, so a letter from a to f placed directly
// after one would join it.
const LowerCase lower_cases[] = {
    {"ascii", "Hello, WORLD 42", "hello, world 42"},
    {"latin-1", "\u00c0\u00c9\u00d6\u00de \u00d7", "\u00e0\u00e9\u00f6\u00fe \u00d7"},
    {"dotted capital I becomes i and a combining dot", "\u0130stanbul", "i\u0307stanbul"},
    {"sharp s stays; capital sharp s lowers to it", "\u00df\u1e9e", "\u00df\u00df"},
    {"Kelvin and Angstrom signs", "\u212a\u212b", "k\u00e5"},
    {"Greek with tonos", "\u0386\u0388\u038c", "\u03ac\u03ad\u03cc"},
    {"Cyrillic", "\u0416\u0401\u041b\u0422\u042b\u0419", "\u0436\u0451\u043b\u0442\u044b\u0439"},
    {"Armenian", "\u0531\u0532\u0556", "\u0561\u0562\u0586"},
    {"Deseret", "\U00010400\U00010427", "\U00010428\U0001044f"},
    {"lower case and CJK unchanged", "\u3042\u65e5\u672c abc", "\u3042\u65e5\u672c abc"},
    {"title-case digraph", "\u01c5\u01c4", "\u01c6\u01c6"},
    {"malformed bytes kept", "A\xff\xc3(B\xe2\x82", "a\xff\xc3(b\xe2\x82"},
    {"empty", "", ""},
};

// A capital sigma lowers to the final sigma (CF 82) after a cased letter with none after it,
// case-ignorable characters (combining marks, apostrophe, full stop) between them allowed; to the
// small sigma (CF 83) otherwise.
const LowerCase sigma_cases[] = {
    {"inside a word, then at its end", "\u039f\u0394\u03a5\u03a3\u03a3\u0395\u03a5\u03a3",
     "\xce\xbf\xce\xb4\xcf\x85\xcf\x83\xcf\x83\xce\xb5\xcf\x85\xcf\x82"},
    {"before a space", "\u0391\u03a3 \u0392", "\xce\xb1\xcf\x82 \xce\xb2"},
    {"before a comma", "\u0391\u03a3,\u0392", "\xce\xb1\xcf\x82,\xce\xb2"},
    {"before a full stop at the end", "\u0391\u03a3.", "\xce\xb1\xcf\x82."},
    {"a full stop is skipped: a letter after it", "\u0391\u03a3.\u0392",
     "\xce\xb1\xcf\x83.\xce\xb2"},
    {"an apostrophe is skipped: a letter after it", "\u0391\u03a3'\u0392",
     "\xce\xb1\xcf\x83'\xce\xb2"},
    {"alone", "\u03a3", "\xcf\x83"},
    {"alone between spaces", " \u03a3 ", " \xcf\x83 "},
    {"at the start of a word", "\u03a3\u0391", "\xcf\x83\xce\xb1"},
    {"two: the first starts the word", "\u03a3\u03a3", "\xcf\x83\xcf\x82"},
    {"after a combining acute", "\u0391\u0301\u03a3", "\xce\xb1\xcc\x81\xcf\x82"},
    {"before a combining acute", "\u0391\u03a3\u0301", "\xce\xb1\xcf\x82\xcc\x81"},
    {"combining acute then a letter", "\u0391\u03a3\u0301\u0392",
     "\xce\xb1\xcf\x83\xcc\x81\xce\xb2"},
    {"after a Latin small letter", "a\u03a3", "a\xcf\x82"},
    {"after a digit", "1\u03a3", "1\xcf\x83"},
    {"a combining mark alone is skipped", "\u0301\u03a3", "\xcc\x81\xcf\x83"},
    {"ypogegrammeni is cased", "\u0345\u03a3", "\xcd\x85\xcf\x82"},
    {"a malformed byte before ends the look", "\u0391\xff\u03a3", "\xce\xb1\xff\xcf\x83"},
    {"a malformed byte after ends the look", "\u0391\u03a3\xff", "\xce\xb1\xcf\x82\xff"},
    {"a cut sequence before ends the look", "\u0391\xce\u03a3", "\xce\xb1\xce\xcf\x83"},
    {"the small sigma stays", "\u0391\u03c3", "\xce\xb1\xcf\x83"},
};

// EXPECT_EQ lets the loop go on after a mismatch, so one run reports every failing row, told apart
// by its label.
void expect_lower_cases(std::span<const LowerCase> cases) {
    for (const LowerCase& c : cases) {
        EXPECT_EQ(to_lower_case(c.text), c.lower) << c.name;
    }
}

// In the first row the fourth and fifth letters are sigmas with letters after them and give CF 83;
// the eighth has none after it and gives CF 82.
TEST(LowerCaseTest, CapitalSigmaEndingAWordBecomesFinalSigma) {
    expect_lower_cases(sigma_cases);
}

TEST(LowerCaseTest, MapsEveryCodePointInFull) {
    expect_lower_cases(lower_cases);
}

TEST(LowerCaseTest, CodePointsWithoutMappingAreTheirOwn) {
    // The returned count tells how many of the three places hold output; ASSERT_EQ ends the test
    // on a wrong count, before stale places are read.
    char32_t out[3];
    ASSERT_EQ(lower_case_code_point(U'\u0130', out), 2);
    EXPECT_EQ(out[0], U'i');
    EXPECT_EQ(out[1], U'\u0307');
    ASSERT_EQ(lower_case_code_point(U'\u03a3', out), 1);  // without neighbours
    EXPECT_EQ(out[0], U'\u03c3');
    // U+0131 is already a small letter, U+00D7 has no case, and zero and U+10FFFF are the two ends
    // of the code point range.
    for (const char32_t c : {U'\0', U'a', U'\u00d7', U'\u0131', U'\U0010ffff'}) {
        ASSERT_EQ(lower_case_code_point(c, out), 1);
        EXPECT_EQ(out[0], c);
    }
}

}  // namespace
}  // namespace sorvel::text
