// Reading story values, value options, conditions and stat effects.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/model/story_values.hpp"
#include "core/tests/reading_cases.hpp"

namespace sorvel::model {
namespace {

using test::ReadCase;
using test::RefusedCase;
using Bindings = std::map<std::string, StoryValue>;

// A story value is an object with exactly one key, and that key names the variant: "Text" carries
// a string, "Bool" a boolean. Empty text is a real value and is kept, and spaces around any token
// are skipped, as the last row shows.
TEST(ModelStoryValues, ReadsStoryValues) {
    const ReadCase<StoryValue> cases[] = {
        {R"({"Text": ""})", story_value::Text{""}},
        {R"({"Text": "warm"})", story_value::Text{"warm"}},
        {R"({"Bool": false})", story_value::Bool{false}},
        {R"( { "Bool" : true } )", story_value::Bool{true}},
    };
    test::expect_read<StoryValue>(cases);
}

// The expected message includes the position, so these rows also pin where reading stops. In
// {"Text": null} the null fills columns 10 to 13 and the error names 13, its last letter. In
// {"Text": "a", "Bool": true} the comma after the first value is at column 13 and the error names
// 12, the character before it: a second key is refused before its name is read. Variant names are
// case-sensitive, so "text" is unknown.
TEST(ModelStoryValues, RefusesStoryValues) {
    const RefusedCase cases[] = {
        {R"("Text")", "invalid type: unit variant, expected newtype variant at line 1 column 6"},
        {R"("Bool")", "invalid type: unit variant, expected newtype variant at line 1 column 6"},
        {R"({"Text": null})", "invalid type: null, expected a string at line 1 column 13"},
        {R"({"Bool": "yes"})",
         "invalid type: string \"yes\", expected a boolean at line 1 column 14"},
        {R"({"Text": "a", "Bool": true})", "expected value at line 1 column 12"},
        {R"({})", "expected value at line 1 column 2"},
        {R"({5: "a"})",
         "invalid type: integer `5`, expected variant identifier at line 1 column 2"},
        {R"("text")", "unknown variant `text`, expected `Text` or `Bool` at line 1 column 6"},
        {R"(5)", "expected value at line 1 column 1"},
        {R"(null)", "expected value at line 1 column 1"},
        {R"({"Text")", "EOF while parsing an object at line 1 column 7"},
        {R"({"Text": "a")", "EOF while parsing an object at line 1 column 12"},
    };
    test::expect_refused<StoryValue>(cases);
}

// An option reads from an object with keys in any order or from an array in the order label,
// values. Unknown keys are skipped together with whatever is nested in them. Keys inside the
// values map are data, not fields, so a repeated one is no error and the last wins: "a" given as
// true and then false ends as false.
TEST(ModelStoryValues, ReadsValueOptions) {
    const ReadCase<ValueOption> cases[] = {
        {R"({"label":"Red","values":{"mood":{"Text":"warm"},"brave":{"Bool":true}}})",
         {"Red",
          Bindings{{"brave", story_value::Bool{true}}, {"mood", story_value::Text{"warm"}}}}},
        {R"(["Red",{}])", {"Red", {}}},
        {R"({"values":{},"label":"L","extra":[1,{"x":null}]})", {"L", {}}},
        {R"({"label":"x","values":{"a":{"Bool":true},"a":{"Bool":false}}})",
         {"x", Bindings{{"a", story_value::Bool{false}}}}},
    };
    test::expect_read<ValueOption>(cases);
}

// Both fields are required in both forms; an empty map has to be written out as {}. A missing
// field is known only at the closing brace, so {"label":"a"} fails at column 13. A repeated field
// fails as soon as its second name has been read: in the duplicate row that name ends at column
// 20, before the value "b" is looked at.
TEST(ModelStoryValues, RefusesValueOptions) {
    const RefusedCase cases[] = {
        {R"({})", "missing field `label` at line 1 column 2"},
        {R"({"label":"a"})", "missing field `values` at line 1 column 13"},
        {R"(["a"])",
         "invalid length 1, expected struct ValueOption with 2 elements at line 1 column 5"},
        {R"(["a",{},1])", "trailing characters at line 1 column 9"},
        {R"({"label":"a","values":[]})",
         "invalid type: sequence, expected a map at line 1 column 22"},
        {R"("a")", "invalid type: string \"a\", expected struct ValueOption at line 1 column 3"},
        {R"({"label":"a","label":"b","values":{}})", "duplicate field `label` at line 1 column 20"},
        // The bare name is refused where the map that holds it ends.
        {R"({"label":"a","values":{"x":"Text"}})",
         "invalid type: unit variant, expected newtype variant at line 1 column 34"},
    };
    test::expect_refused<ValueOption>(cases);
}

// The comparator is read as plain text and not checked against a list of operators, which is why
// "" and "~" are accepted here. The value covers the whole signed 64-bit range, and both ends have
// to come through exactly.
TEST(ModelStoryValues, ReadsConditions) {
    // One expected record serves three spellings: keys in field order, a bare array, and keys in
    // reverse order with an unknown one among them.
    const Condition coins{"coins", ">=", 3};
    const ReadCase<Condition> cases[] = {
        {R"({"variable": "coins", "comparator": ">=", "value": 3})", coins},
        {R"(["coins", ">=", 3])", coins},
        {R"({"value":3,"note":{"x":[1,2]},"comparator":">=","variable":"coins"})", coins},
        {R"(["a","",-9223372036854775808])", {"a", "", std::numeric_limits<std::int64_t>::min()}},
        {R"(["a","~",9223372036854775807])", {"a", "~", std::numeric_limits<std::int64_t>::max()}},
    };
    test::expect_read<Condition>(cases);
}

// A fraction is an invalid type, while a whole number that does not fit is an invalid value:
// 9223372036854775808 is one above the largest i64. When several fields are missing the first in
// field order is named, so {"value":1} reports variable and not comparator. A repeated field is
// reported ahead of missing ones, because it is found before the object ends.
TEST(ModelStoryValues, RefusesConditions) {
    const RefusedCase cases[] = {
        {R"(["coins",">=",2.5])",
         "invalid type: floating point `2.5`, expected i64 at line 1 column 17"},
        {R"(["coins",">=",9223372036854775808])",
         "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 33"},
        {R"({"value":1,"value":2})", "duplicate field `value` at line 1 column 18"},
        {R"({"variable":"a","comparator":"<"})", "missing field `value` at line 1 column 33"},
        {R"({"value":1})", "missing field `variable` at line 1 column 11"},
        {R"(["a","<"])",
         "invalid length 2, expected struct Condition with 3 elements at line 1 column 9"},
        {R"(["a","<",1,])", "trailing comma at line 1 column 12"},
    };
    test::expect_refused<Condition>(cases);
}

// The outer key picks the variant, and its payload may be an object or an array in the order
// variable, value. A negative amount is valid, so Add can also lower a stat.
TEST(ModelStoryValues, ReadsStatEffects) {
    const ReadCase<StatEffect> cases[] = {
        {R"({"Add": {"variable": "coins", "value": -2}})", stat_effect::Add{"coins", -2}},
        {R"({"Set": ["coins", 3]})", stat_effect::Set{"coins", 3}},
        {R"({"Set": {"value": 3, "extra": true, "variable": "coins"}})",
         stat_effect::Set{"coins", 3}},
    };
    test::expect_read<StatEffect>(cases);
}

// Errors inside the payload carry the payload's own position: in the row without a value, column
// 29 is the inner closing brace, not the outer one at 30. A payload array must have exactly two
// elements; too few is an invalid length reported at the bracket, too many is trailing characters
// reported at the first extra element.
TEST(ModelStoryValues, RefusesStatEffects) {
    const RefusedCase cases[] = {
        {R"("Set")", "invalid type: unit variant, expected struct variant at line 1 column 5"},
        {R"({"Set": {"variable": "coins"}})", "missing field `value` at line 1 column 29"},
        {R"({"Set": 5})",
         "invalid type: integer `5`, expected struct variant StatEffect::Set at line 1 column 9"},
        {R"("Mul")", "unknown variant `Mul`, expected `Set` or `Add` at line 1 column 5"},
        {R"({"Add": []})",
         "invalid length 0, expected struct variant StatEffect::Add with 2 elements at line 1 "
         "column 10"},
        {R"({"Set": ["a", 1, 2]})", "trailing characters at line 1 column 18"},
        {R"({"Add": {"value": 1, "value": 2}})", "duplicate field `value` at line 1 column 28"},
    };
    test::expect_refused<StatEffect>(cases);
}

TEST(ModelStoryValues, ReadsListsAndMaps) {
    EXPECT_EQ(json::parse_document<std::vector<Condition>>("[]"), std::vector<Condition>{});
    EXPECT_EQ(json::parse_document<std::vector<StatEffect>>(" [ ] "), std::vector<StatEffect>{});
    EXPECT_EQ(json::parse_document<Bindings>("{}"), Bindings{});
    // Each element chooses its own variant, and the list keeps the order of the text.
    EXPECT_EQ(json::parse_document<std::vector<StatEffect>>(R"([{"Set":["a",1]},{"Add":["b",2]}])"),
              (std::vector<StatEffect>{stat_effect::Set{"a", 1}, stat_effect::Add{"b", 2}}));
    // A bare name inside a list is refused where the list ends.
    EXPECT_EQ(test::reading_error<std::vector<StatEffect>>(R"([{"Set":["a",1]},"Add"])"),
              "invalid type: unit variant, expected struct variant at line 1 column 23");
}

}  // namespace
}  // namespace sorvel::model
