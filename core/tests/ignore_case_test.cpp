// The ordinal ignore-case key: which pairs of names .NET's OrdinalIgnoreCase comparison takes as
// equal and which it keeps apart (checked against .NET 10 with ICU 72).
#include <gtest/gtest.h>

#include "core/text/ignore_case.hpp"

namespace sorvel::text {
namespace {

// Checks the key that stands in for an ordinal ignore-case comparison, and the upper-casing of
// single code points beside it. A table row holds two names and whether they count as equal; the
// first test builds a key from either name and compares the two keys. The second test maps code
// points directly, without going through the key.
struct CasePair {
    const char* name;
    std::string_view a;
    std::string_view b;
    bool equal;
};

const CasePair case_pairs[] = {
    {"ascii", "Editor/README.txt", "editor/readme.TXT", true},
    {"latin-1 accents", "\u00c9t\u00e9.txt", "\u00e9t\u00e9.txt", true},
    {"micro sign and capital mu", "\u00b5", "\u039c", true},
    {"y with diaeresis and its capital outside latin-1", "\u00ff", "\u0178", true},
    {"final sigma and sigma", "\u03c2", "\u03c3", true},
    {"Greek with tonos", "\u0386", "\u03ac", true},
    {"Cyrillic", "\u0416\u0401", "\u0436\u0451", true},
    {"title-case digraph", "\u01c5", "\u01c6", true},
    {"Georgian Mkhedruli and Mtavruli", "\u10d0", "\u1c90", true},
    {"Cherokee small and capital", "\uab70", "\u13a0", true},
    {"Deseret (a surrogate pair in UTF-16)", "\U00010400", "\U00010428", true},
    {"dotless i is not I", "\u0131", "I", false},
    {"dotless i is not i", "\u0131", "i", false},
    {"dotted capital I is not i", "\u0130", "i", false},
    {"long s is not s", "\u017f", "s", false},
    {"sharp s and capital sharp s stay apart", "\u00df", "\u1e9e", false},
    {"sharp s is not ss", "\u00df", "ss", false},
    {"Kelvin sign is not k", "\u212a", "k", false},
    {"Angstrom sign is not a with ring", "\u212b", "\u00e5", false},
    {"ohm sign is not omega", "\u2126", "\u03c9", false},
    {"theta symbol is not theta", "\u03f4", "\u03b8", false},
    {"composed and decomposed stay apart", "\u00e9", "e\u0301", false},
    {"malformed bytes compare as bytes", "a\xff", "A\xff", true},
    {"different malformed bytes", "\xfe", "\xff", false},
};

TEST(OrdinalIgnoreCaseTest, EqualExactlyWhereDotNetIs) {
    for (const CasePair& pair : case_pairs) {
        // A key that folds too much fails the rows marked false, one that folds too little the
        // rows marked true.
        EXPECT_EQ(ordinal_ignore_case_key(pair.a) == ordinal_ignore_case_key(pair.b), pair.equal)
            << pair.name;
    }
}

TEST(OrdinalIgnoreCaseTest, SimpleUpperCase) {
    for (const auto& [c, upper] : {std::pair{U'a', U'A'},
                                   {U'\u00e9', U'\u00c9'},
                                   {U'\u00df', U'\u00df'},
                                   {U'\u0131', U'I'},
                                   {U'\u01c5', U'\u01c4'},
                                   {U'\U00010428', U'\U00010400'},
                                   {U'\U0010ffff', U'\U0010ffff'}}) {
        // Since C++20 a char32_t cannot be streamed into a narrow stream, so the code point is
        // printed as a number.
        EXPECT_EQ(simple_upper_case(c), upper) << static_cast<std::uint32_t>(c);
    }
}

}  // namespace
}  // namespace sorvel::text
