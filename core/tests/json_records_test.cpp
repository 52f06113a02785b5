// Records, enumerations and containers read by the generic engine, with exact error texts.
#include <gtest/gtest.h>

#include "testing/documents/read_support.hpp"
#include "testing/documents/test_types.hpp"

namespace sorvel::test {
namespace {

using json::parse_document;

// Reads whole documents into the shared test records and compares either the value or the complete
// error text with its line and column. It covers a record written as an object and as an array,
// values of the wrong kind or range, and the limit on nested brackets. Successful reads go through
// parse_document, whose result holds a value or an error, and failing ones through error_of.
TEST(JsonRecords, ReadsObjectAndArrayForms) {
    auto object = parse_document<Sample>(R"({"id":"a","label":null,"count":3,"inner":{}})");
    ASSERT_TRUE(object) << object.error();
    // The null leaves `label` empty, while `{}` makes `inner` present with its defaults.
    EXPECT_EQ(*object, (Sample{"a", std::nullopt, 3, Inner{}}));
    auto array = parse_document<Sample>(R"(["a","b"])");
    ASSERT_TRUE(array) << array.error();
    // The array ends after `label`, so `count` takes its default 7 and `inner` stays empty.
    EXPECT_EQ(*array, (Sample{"a", "b", 7, std::nullopt}));
}

TEST(JsonRecords, SampleErrors) {
    // Columns count bytes from the last newline, starting at 1: the `!` after three blanks is at
    // column 4 whether the line before ends in \n or \r\n. An empty text gives column 0. A byte
    // order mark is refused as no value.
    const ErrorCase cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
        {"{}", "missing field `id` at line 1 column 2"},
        {R"({"id":"a","id":"b"})", "duplicate field `id` at line 1 column 14"},
        {R"({"id":"a"} x)", "trailing characters at line 1 column 12"},
        {R"(["a"])", "invalid length 1, expected struct Sample with 4 elements at line 1 column 5"},
        {R"(["a",null,1,null,5])", "trailing characters at line 1 column 18"},
        {R"(["a",null,1,null,])", "trailing comma at line 1 column 18"},
        {"5", "invalid type: integer `5`, expected struct Sample at line 1 column 1"},
        {"\n   !", "expected value at line 2 column 4"},
        {"\r\n   !", "expected value at line 2 column 4"},
    };
    for (const auto& c : cases) EXPECT_EQ(error_of<Sample>(c.text), c.error) << c.text;
}

TEST(JsonRecords, KindsErrors) {
    // A number with a fraction or an exponent, and -0, counts as floating point even where its
    // value is whole, so 1e2 is reported as `100.0`. The same goes for 18446744073709551616, one
    // more than the largest u64. A scalar of the wrong kind is placed at its last byte, a bracket
    // at the byte before it: `{"rgb":{}}` gives 7.
    const ErrorCase cases[] = {
        {R"({"u8":300})", "invalid value: integer `300`, expected u8 at line 1 column 9"},
        {R"({"u32":-1})", "invalid value: integer `-1`, expected u32 at line 1 column 9"},
        {R"({"u32":1.0})", "invalid type: floating point `1.0`, expected u32 at line 1 column 10"},
        {R"({"u32":1e2})",
         "invalid type: floating point `100.0`, expected u32 at line 1 column 10"},
        {R"({"u32":1e16})",
         "invalid type: floating point `1e+16`, expected u32 at line 1 column 11"},
        {R"({"u32":-0})", "invalid type: floating point `-0.0`, expected u32 at line 1 column 9"},
        {R"({"u64":18446744073709551616})",
         "invalid type: floating point `1.8446744073709552e+19`, expected u64 at line 1 column 27"},
        {R"({"rgb":[1,2]})", "invalid length 2, expected an array of length 3 at line 1 column 12"},
        {R"({"rgb":[1,2,3,4]})", "trailing characters at line 1 column 15"},
        {R"({"rgb":{}})", "invalid type: map, expected an array of length 3 at line 1 column 7"},
        {R"({"shape":5})", "expected value at line 1 column 10"},
        {R"({"shape":{}})", "expected value at line 1 column 11"},
        {R"({"shape":{"Ellipse":1}})",
         "invalid type: integer `1`, expected unit at line 1 column 21"},
        {R"({"shape":{"Ellipse":null,"x":1}})", "expected value at line 1 column 24"},
        {R"({"shape":"rectangle"})",
         "unknown variant `rectangle`, expected one of `Rectangle`, `Ellipse`, `Diamond` at line 1 "
         "column 20"},
        {R"({"action":"Jump"})",
         "invalid type: unit variant, expected newtype variant at line 1 column 17"},
        {R"({"action":"Move", "u8": 1})",
         "invalid type: unit variant, expected struct variant at line 1 column 16"},
        {R"({"action":{"Move":[]}})",
         "invalid length 0, expected struct variant Action::Move with 2 elements at line 1 column "
         "20"},
        {R"({"list":"x"})", "invalid type: string \"x\", expected a sequence at line 1 column 11"},
        {R"({"map":[]})", "invalid type: sequence, expected a map at line 1 column 7"},
        {R"({"flag":nul})", "expected ident at line 1 column 12"},
        {R"({"f32":1e400})", "number out of range at line 1 column 12"},
    };
    for (const auto& c : cases) EXPECT_EQ(error_of<Kinds>(c.text), c.error) << c.text;
}

TEST(JsonRecords, NestingBudget) {
    // Repeats an opener of 13 bytes that holds two brackets and leaves them all open; the caller
    // adds the innermost record and the closers.
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += R"({"children":[)";
        return text;
    };
    // Each level is a record and a list: 63 levels plus the outer record make 127 brackets.
    std::string ok = nested(63) + "{}";
    for (int i = 0; i < 63; ++i) ok += "]}";
    EXPECT_TRUE(parse_document<Node>(ok)) << error_of<Node>(ok);
    std::string deep = nested(64) + "{}";
    for (int i = 0; i < 64; ++i) deep += "]}";
    // 64 levels open 128 brackets, one over the budget. The 128th is the `[` that ends the 64th
    // opener, at byte 64 * 13 = 832.
    EXPECT_EQ(error_of<Node>(deep),
              "recursion limit exceeded at line 1 column " + std::to_string(64 * 13));
    // The value of the unknown key `x` is skipped, and skipping does not draw on the budget, so
    // 100000 nested arrays pass.
    std::string skipped = R"({"x":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_TRUE(parse_document<Node>(skipped));
    // A skipped value still has to close its brackets. The column is the length of the text, 5
    // bytes for `{"x":` plus 100000.
    EXPECT_EQ(error_of<Node>(R"({"x":)" + std::string(100000, '[')),
              "EOF while parsing a list at line 1 column 100005");
}

}  // namespace
}  // namespace sorvel::test
