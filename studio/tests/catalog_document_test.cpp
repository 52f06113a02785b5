// The release catalogue: defaults, both record forms, ignored keys and reader messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json/document.hpp"
#include "studio/catalog.hpp"
#include "testing/documents/round_trip.hpp"

namespace sorvel::studio {
namespace {

// The size is 2^32, one more than a 32-bit integer can hold, so it shows that bytes is read at 64
// bits. The 64 letters of the hash must match the literals in the JSON texts below.
const Release sample_release{
    "1.4.0", "stable", "https://x.example/1.4.0.zip", 4294967296, std::string(64, 'a'), 1, "Notes"};

TEST(CatalogDocument, ReadsDefaultsAndIgnoresOtherKeysAtEveryLevel) {
    // Leaving out releases and news is accepted and gives two empty lists.
    EXPECT_EQ(parse_catalog_json(R"({"schema":1,"product":"SorvelEditor"})"),
              (Catalog{1, "SorvelEditor", {}, {}}));
    // The unknown keys "signed", "size" and "x" sit at the top level, in a release and in a news
    // item, and hold values of different types, so skipping must work at each of these levels. The
    // second release has no notes.
    const auto read = parse_catalog_json(
        R"({"signed":{"a":[1,2]},"schema":1,"product":"SorvelEditor","releases":[)"
        R"({"version":"1.4.0","channel":"stable","url":"https://x.example/1.4.0.zip",)"
        R"("bytes":4294967296,"sha256":"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",)"
        R"("project_format":1,"notes":"Notes","size":"big"},)"
        R"({"version":"2.0.0","channel":"beta","url":"u","bytes":0,"sha256":"s","project_format":2}],)"
        R"("news":[{"title":"T","date":"2026-01-02","body":"B","url":null,"x":1},)"
        R"({"title":"U","date":"d","body":"b"},["V","d","b","https://n"],["W","d","b"]]})");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->releases,
              (std::vector<Release>{sample_release, {"2.0.0", "beta", "u", 0, "s", 2, ""}}));
    // A null url, a missing url and a three-value array all give no address; only the four-value
    // array supplies one.
    EXPECT_EQ(read->news, (std::vector<News>{{"T", "2026-01-02", "B", std::nullopt},
                                             {"U", "d", "b", std::nullopt},
                                             {"V", "d", "b", "https://n"},
                                             {"W", "d", "b", std::nullopt}}));
}

TEST(CatalogDocument, ReleaseArrayFormsOfSevenAndSixValues) {
    // Array values are matched by position. The second release stops after project_format, so its
    // notes become the empty string, just as when the key is missing from an object.
    const auto seven = parse_catalog_json(
        R"({"schema":1,"product":"P","releases":[["1.4.0","stable","https://x.example/1.4.0.zip",)"
        R"(4294967296,"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",1,"Notes"],)"
        R"(["1","c","u",1,"s",1]]})");
    ASSERT_TRUE(seven) << seven.error();
    EXPECT_EQ(seven->releases,
              (std::vector<Release>{sample_release, {"1", "c", "u", 1, "s", 1, ""}}));
}

TEST(CatalogDocument, RoundTrips) {
    // The line break in the body has to be escaped in JSON and restored on reading, and the second
    // news item covers an absent url.
    const Catalog catalog{1,
                          "SorvelEditor",
                          {sample_release},
                          {{"T", "d", "line\nbreak", "https://n"}, {"U", "d", "", std::nullopt}}};
    EXPECT_EQ(test::round_trip_fault(catalog), "");
    // Empty lists are written as [] and not left out.
    EXPECT_EQ(json::write_document(Catalog{1, "P", {}, {}}, json::Layout::compact),
              R"({"schema":1,"product":"P","releases":[],"news":[]})");
}

TEST(CatalogDocument, ReaderMessagesWithPositions) {
    struct Case {
        std::string_view text;
        std::string_view error;
    };
    // The column is where the reader stood when it gave up. A missing field is known only at the
    // closing brace, so {"schema":1} fails at column 12, its last character. A number out of range
    // is reported at its last digit. With several fields missing, the first is named:
    // {"releases":[]} lacks both schema and product and reports schema. A release array needs at
    // least six values, although the message speaks of 7, and an eighth value is trailing
    // characters.
    const std::vector<Case> cases{
        {R"({"schema":1})", "missing field `product` at line 1 column 12"},
        {R"({"releases":[]})", "missing field `schema` at line 1 column 15"},
        {R"({"schema":1,"product":"P","releases":[{"version":"1","channel":"c","url":"u",)"
         R"("bytes":1,"project_format":1}]})",
         "missing field `sha256` at line 1 column 106"},
        {R"({"schema":1,"product":"P","releases":[["1","c","u",1,"s"]]})",
         "invalid length 5, expected struct Release with 7 elements at line 1 column 57"},
        {R"({"schema":1,"product":"P","releases":[["1","c","u",1,"s",1,"n","x"]]})",
         "trailing characters at line 1 column 64"},
        {R"({"schema":1,"product":"P","news":[["T","d"]]})",
         "invalid length 2, expected struct News with 4 elements at line 1 column 43"},
        {R"(["x"])", "invalid type: string \"x\", expected u32 at line 1 column 4"},
        {R"([1])", "invalid length 1, expected struct Catalog with 4 elements at line 1 column 3"},
        {R"({"schema":1,"product":"P","releases":[["1","c","u",1,"s",4294967296]]})",
         "invalid value: integer `4294967296`, expected u32 at line 1 column 67"},
        {R"({"schema":1,"product":"P","releases":[["1","c","u",-1,"s",1]]})",
         "invalid value: integer `-1`, expected u64 at line 1 column 53"},
        {R"({"schema":1,"product":"P","releases":[["1","c","u",1.5,"s",1]]})",
         "invalid type: floating point `1.5`, expected u64 at line 1 column 54"},
        {R"({"schema":1,"product":"P","releases":"none"})",
         "invalid type: string \"none\", expected a sequence at line 1 column 43"},
        {R"({"schema":1,"product":"P","news":[true]})",
         "invalid type: boolean `true`, expected struct News at line 1 column 38"},
        {R"({"schema":1,"product":"P","news":[{"title":"T","date":"d","body":"b","url":5}]})",
         "invalid type: integer `5`, expected a string at line 1 column 76"},
        {R"({"schema":1,"product":"P"} x)", "trailing characters at line 1 column 28"},
        {R"(null)", "invalid type: null, expected struct Catalog at line 1 column 4"},
    };
    for (const Case& c : cases) {
        const auto result = parse_catalog_json(c.text);
        EXPECT_EQ(result ? std::string("(accepted)") : result.error(), c.error) << c.text;
    }
}

TEST(CatalogDocument, DeepNestingIsRefused) {
    std::string deep = R"({"schema":1,"product":"P","releases":)";
    // The brackets are left open, so the text is not valid JSON at any depth; the test asks only
    // for an ordinary failure and does not fix the message.
    for (int i = 0; i < 200; ++i) deep += "[";
    const auto result = parse_catalog_json(deep);
    ASSERT_FALSE(result);
}

}  // namespace
}  // namespace sorvel::studio
