// The reading rules of records, enumerations, optional values, lists, maps and fixed-length
// arrays, with the exact error texts and positions, and the nesting budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "testing/documents/read_support.hpp"
#include "testing/documents/test_types.hpp"

namespace sorvel::test {
namespace {

// Fixes the reader's rules one construct at a time: tables pair a text with its complete error and
// are run against one record type, while texts that must be read are compared by value. What is
// expected often turns on whether a field is required, optional or defaulted. Later tests build
// their cases instead of listing them: one crosses readers with tokens of different kinds, others
// generate documents of an exact bracket depth to probe the nesting limit.
TEST(JsonRules, DocumentEnd) {
    read_ok<Sample>("{\"id\":\"a\"} \n\t\r");
    // Blanks after the record are skipped and the first other byte is reported: column 11 directly
    // after the 10 bytes of `{"id":"a"}`, 12 after one blank. A scalar of the wrong kind is placed
    // at its last byte, so `null` gives 4.
    const ErrorCase cases[] = {
        {R"({"id":"a"}x)", "trailing characters at line 1 column 11"},
        {R"({"id":"a"}{"id":"b"})", "trailing characters at line 1 column 11"},
        {R"({"id":"a"} {"id":"b"})", "trailing characters at line 1 column 12"},
        {R"(["a",null]])", "trailing characters at line 1 column 11"},
        {"   ", "EOF while parsing a value at line 1 column 3"},
        {"null", "invalid type: null, expected struct Sample at line 1 column 4"},
        {R"("a")", "invalid type: string \"a\", expected struct Sample at line 1 column 3"},
        {"}", "expected value at line 1 column 1"},
    };
    expect_errors<Sample>(cases);
}

TEST(JsonRules, ObjectFormSeparators) {
    // When the text ends early, the wording depends on what came last: after `{`, a key or a value
    // the object is cut short, after `:` or `,` a value is. A `}` after a comma is a trailing
    // comma, placed at the brace (11 in `{"id":"a",}`), while another byte there is a bad key. The
    // colon is demanded after the unknown key `x` too.
    const ErrorCase cases[] = {
        {R"({5:1})", "key must be a string at line 1 column 2"},
        {R"({,})", "key must be a string at line 1 column 2"},
        {R"({])", "key must be a string at line 1 column 2"},
        {R"({)", "EOF while parsing an object at line 1 column 1"},
        {R"({ )", "EOF while parsing an object at line 1 column 2"},
        {R"({"id":"a",})", "trailing comma at line 1 column 11"},
        {R"({"id":"a" , })", "trailing comma at line 1 column 13"},
        {R"({"id":"a",5})", "key must be a string at line 1 column 11"},
        {R"({"id":"a",,})", "key must be a string at line 1 column 11"},
        {R"({"id":"a" "x":1})", "expected `,` or `}` at line 1 column 11"},
        {R"({"id":"a"])", "expected `,` or `}` at line 1 column 10"},
        {R"({"id":"a",)", "EOF while parsing a value at line 1 column 10"},
        {R"({"id":"a", )", "EOF while parsing a value at line 1 column 11"},
        {R"({"id":"a")", "EOF while parsing an object at line 1 column 9"},
        {R"({"id" "a"})", "expected `:` at line 1 column 7"},
        {R"({"x" 1})", "expected `:` at line 1 column 6"},
        {R"({"id")", "EOF while parsing an object at line 1 column 5"},
        {R"({"id":)", "EOF while parsing a value at line 1 column 6"},
        {R"({"id":})", "expected value at line 1 column 7"},
    };
    expect_errors<Sample>(cases);
}

TEST(JsonRules, ArrayFormReadsFieldsInOrder) {
    struct SampleCase {
        std::string_view text;
        Sample value;
    };
    // An array may end early once the fields still to come have defaults: after `["a",null]` the
    // count is 7 and `inner` is empty. `label` cannot be left out this way although it may be
    // null; `["a"]` is an invalid length.
    const SampleCase cases[] = {
        {R"(["a",null])", Sample{"a", std::nullopt, 7, std::nullopt}},
        {R"([ "a" , "b" , 3 ])", Sample{"a", "b", 3, std::nullopt}},
        {R"(["a",null,3,null])", Sample{"a", std::nullopt, 3, std::nullopt}},
        {R"(["a",null,3,{"note":"n"}])", Sample{"a", std::nullopt, 3, Inner{"n"}}},
        {R"(["a",null,3,[null]])", Sample{"a", std::nullopt, 3, Inner{}}},
    };
    for (const SampleCase& c : cases) EXPECT_EQ(read_ok<Sample>(c.text), c.value) << c.text;
    // The first two fields of Tail have defaults and the last two do not. Elements are matched by
    // position alone, so the array has to give all four to reach the required ones.
    EXPECT_EQ(read_ok<Tail>(R"([false,2,"c","d"])"), (Tail{false, 2, "c", "d"}));
    EXPECT_EQ(read_ok<Settings>("[]"), Settings{});
    EXPECT_EQ(read_ok<Settings>("{}"), Settings{});
    // Stopping after the first field leaves the second at its default, 60.
    EXPECT_EQ(read_ok<Settings>("[false]"), (Settings{false, 60}));
    EXPECT_EQ(read_ok<Settings>("[false,5]"), (Settings{false, 5}));
}

TEST(JsonRules, ArrayFormErrors) {
    // An array that closes too soon gives `invalid length` at its bracket. Once the last field is
    // read, the byte after a further comma decides: `]` makes it a trailing comma, placed at the
    // bracket (19 in the row with a blank), and another byte makes it trailing characters. If the
    // text ends there instead, the column stays on the comma, 17.
    const ErrorCase samples[] = {
        {"[]", "invalid length 0, expected struct Sample with 4 elements at line 1 column 2"},
        {R"([ "a" ])",
         "invalid length 1, expected struct Sample with 4 elements at line 1 column 7"},
        {R"(["a" "b"])", "expected `,` or `]` at line 1 column 6"},
        {R"(["a"})", "expected `,` or `]` at line 1 column 5"},
        {R"(["a",)", "EOF while parsing a value at line 1 column 5"},
        {R"(["a")", "EOF while parsing a list at line 1 column 4"},
        {"[", "EOF while parsing a list at line 1 column 1"},
        {R"(["a",])", "trailing comma at line 1 column 6"},
        {"[,]", "expected value at line 1 column 2"},
        {"[5]", "invalid type: integer `5`, expected a string at line 1 column 2"},
        {R"(["a",null,null])", "invalid type: null, expected u32 at line 1 column 14"},
        // After the last field.
        {R"(["a",null,1,null 5])", "trailing characters at line 1 column 18"},
        {R"(["a",null,1,null, ])", "trailing comma at line 1 column 19"},
        {R"(["a",null,1,null)", "EOF while parsing a list at line 1 column 16"},
        {R"(["a",null,1,null,)", "trailing characters at line 1 column 17"},
    };
    expect_errors<Sample>(samples);
    // The length reported is the index of the first required field without an element, not the
    // number of elements given. `[]` and `[false]` both give 2, because the two fields before `c`
    // fall back to their defaults.
    const ErrorCase tails[] = {
        {"[]", "invalid length 2, expected struct Tail with 4 elements at line 1 column 2"},
        {"[false]", "invalid length 2, expected struct Tail with 4 elements at line 1 column 7"},
        {R"([false,2,"c"])",
         "invalid length 3, expected struct Tail with 4 elements at line 1 column 13"},
    };
    expect_errors<Tail>(tails);
    // A record of one field takes the singular `element`.
    EXPECT_EQ(error_of<One>("[]"),
              "invalid length 0, expected struct One with 1 element at line 1 column 2");
    // The extra element is reported at its first byte, the one after the comma, here column 6.
    EXPECT_EQ(error_of<One>(R"(["a","b"])"), "trailing characters at line 1 column 6");
    EXPECT_EQ(error_of<Settings>("[false,5,6]"), "trailing characters at line 1 column 10");
    // A default covers a field that is absent, not one given as null.
    EXPECT_EQ(error_of<Settings>("[null]"),
              "invalid type: null, expected a boolean at line 1 column 5");
}

TEST(JsonRules, ObjectFormPresence) {
    // Unlike the array form, the object form may leave out `label`, which then reads as empty.
    EXPECT_EQ(read_ok<Sample>(R"({"id":"a"})"), (Sample{"a", std::nullopt, 7, std::nullopt}));
    EXPECT_EQ(read_ok<Sample>(R"({"inner":null,"label":null,"id":"a"})"),
              (Sample{"a", std::nullopt, 7, std::nullopt}));
    // `ID` does not match `id`, since names match by case; it is an unknown key and is skipped
    // with its value.
    EXPECT_EQ(read_ok<Sample>(R"({"count":1,"ID":5,"id":"a","label":"b","inner":{}})"),
              (Sample{"a", "b", 1, Inner{}}));
    // A missing field is noticed when the object closes, so the column is that of the closing
    // brace, 23 in `{"label":"x","count":1}`. A duplicate is reported after the blanks that follow
    // the second key: column 14 without blanks, 16 with two.
    const ErrorCase samples[] = {
        {R"({"id":null})", "invalid type: null, expected a string at line 1 column 10"},
        {R"({"id":"a","label":null,"count":null})",
         "invalid type: null, expected u32 at line 1 column 35"},
        {R"({"label":"x","count":1})", "missing field `id` at line 1 column 23"},
        {R"({"ID":"a"})", "missing field `id` at line 1 column 10"},
        {R"({ })", "missing field `id` at line 1 column 3"},
        // Seen twice, null counting as seen; reported before the colon and the value.
        {R"({"id":"a","label":null,"label":"x"})", "duplicate field `label` at line 1 column 30"},
        {R"({"id":"a","id"  :"b"})", "duplicate field `id` at line 1 column 16"},
        {R"({"id":"a","id":!!!)", "duplicate field `id` at line 1 column 14"},
        {R"({"id":"a","id")", "duplicate field `id` at line 1 column 14"},
    };
    expect_errors<Sample>(samples);
    // With both required fields absent, the first in field order is named. The first two fields of
    // Tail are absent from these texts without complaint because they have defaults.
    const ErrorCase tails[] = {
        {"{}", "missing field `c` at line 1 column 2"},
        {R"({"d":"x"})", "missing field `c` at line 1 column 9"},
        {R"({"c":"x"})", "missing field `d` at line 1 column 9"},
    };
    expect_errors<Tail>(tails);
    // Each record of a list starts from its defaults.
    EXPECT_EQ(
        read_ok<Bag>(R"({"samples":[{"id":"a","count":1,"label":"l"},{"id":"b"},["c",null]]})")
            .samples,
        (std::vector<Sample>{{"a", "l", 1, std::nullopt},
                             {"b", std::nullopt, 7, std::nullopt},
                             {"c", std::nullopt, 7, std::nullopt}}));
    // The `id` of the first record does not count for the second. Column 25 is the closing brace
    // of the second record.
    EXPECT_EQ(error_of<Bag>(R"({"samples":[{"id":"a"},{}]})"),
              "missing field `id` at line 1 column 25");
}

TEST(JsonRules, EnumerationsInBothForms) {
    const std::string_view ellipses[] = {
        R"({"shape":"Ellipse"})",
        R"({"shape":"\u0045llipse"})",
        R"({"shape":{"Ellipse":null}})",
        R"({"shape":{ "Ellipse" : null }})",
    };
    for (const std::string_view text : ellipses) {
        EXPECT_EQ(read_ok<Kinds>(text).shape, Shape::Ellipse) << text;
    }
    struct ActionCase {
        std::string_view text;
        Action value;
    };
    // The content of `Move` follows the record rules: it may be an object or an array, `target`
    // may be null, and the unknown `x` is skipped.
    const ActionCase actions[] = {
        {R"({"action":"Stop"})", action::Stop{}},
        {R"({"action":{"Stop":null}})", action::Stop{}},
        {R"({"action":{"Jump":"go"}})", action::Jump{"go"}},
        {R"({"action":{"Move":{"steps":2}}})", action::Move{2, std::nullopt}},
        {R"({"action":{"Move":[2,"t"]}})", action::Move{2, "t"}},
        {R"({"action":{"Move":{"target":null,"x":[1],"steps":3}}})", action::Move{3, std::nullopt}},
    };
    for (const ActionCase& c : actions) EXPECT_EQ(read_ok<Kinds>(c.text).action, c.value) << c.text;
    // The bare name and the object form may be mixed within one map, and the order b, a, c of the
    // text does not affect the result.
    EXPECT_EQ(
        read_ok<Bag>(R"({"by_name":{"b":{"Jump":"x"},"a":"Stop","c":{"Move":[4,null]}}})").by_name,
        (std::map<std::string, Action>{{"a", action::Stop{}},
                                       {"b", action::Jump{"x"}},
                                       {"c", action::Move{4, std::nullopt}}}));
    // The `shape` of Bag is optional and takes null, whereas the `shape` of Kinds refuses null in
    // the next test.
    EXPECT_EQ(read_ok<Bag>(R"({"solo":"Only","duo":"Add","shape":null})"),
              (Bag{{}, {}, {}, std::nullopt, Solo::Only, Duo::Add}));
}

TEST(JsonRules, EnumerationErrors) {
    // A value that is neither a string nor an object is refused at its first byte, without being
    // read: `{"shape":null}` gives column 10, not 13, where the word ends. The object form holds
    // exactly one name with its content, so a second entry fails at the comma before its name is
    // looked at, and `Stop` after `Jump` is refused like the unknown `x`.
    const ErrorCase cases[] = {
        // Neither a string nor an object.
        {R"({"shape":5})", "expected value at line 1 column 10"},
        {R"({"shape":-1})", "expected value at line 1 column 10"},
        {R"({"shape":null})", "expected value at line 1 column 10"},
        {R"({"shape":true})", "expected value at line 1 column 10"},
        {R"({"shape":[]})", "expected value at line 1 column 10"},
        {R"({"shape":})", "expected value at line 1 column 10"},
        {R"({"shape":)", "EOF while parsing a value at line 1 column 9"},
        // The variant name of the object form.
        {R"({"shape":{}})", "expected value at line 1 column 11"},
        {R"({"shape":{)", "EOF while parsing a value at line 1 column 10"},
        {R"({"shape":{5:null}})",
         "invalid type: integer `5`, expected variant identifier at line 1 column 11"},
        {R"({"shape":{null:null}})",
         "invalid type: null, expected variant identifier at line 1 column 14"},
        {R"({"shape":{[]:null}})",
         "invalid type: sequence, expected variant identifier at line 1 column 10"},
        {R"({"shape":{"Ellipse" null}})", "expected `:` at line 1 column 21"},
        {R"({"shape":{"Ellipse")", "EOF while parsing an object at line 1 column 19"},
        {R"({"shape":{"Ellipse":)", "EOF while parsing a value at line 1 column 20"},
        // After the content: before the offending byte.
        {R"({"shape":{"Ellipse":null)", "EOF while parsing an object at line 1 column 24"},
        {R"({"shape":{"Ellipse":null )", "EOF while parsing an object at line 1 column 25"},
        {R"({"shape":{"Ellipse":null ,"x":1}})", "expected value at line 1 column 25"},
        {R"({"shape":{"Ellipse":null]})", "expected value at line 1 column 24"},
        {R"({"shape":{"Ellipse":null,}})", "expected value at line 1 column 24"},
        {R"({"action":{"Jump":"a","Stop":null}})", "expected value at line 1 column 21"},
        // Content of the wrong kind.
        {R"({"shape":{"Ellipse":"x"}})",
         "invalid type: string \"x\", expected unit at line 1 column 23"},
        {R"({"shape":{"Ellipse":{}}})", "invalid type: map, expected unit at line 1 column 20"},
        {R"({"shape":{"Ellipse":[]}})",
         "invalid type: sequence, expected unit at line 1 column 20"},
        {R"({"action":{"Stop":5}})",
         "invalid type: integer `5`, expected unit at line 1 column 19"},
        {R"({"action":{"Jump":5}})",
         "invalid type: integer `5`, expected a string at line 1 column 19"},
        {R"({"action":{"Jump":null}})",
         "invalid type: null, expected a string at line 1 column 22"},
        {R"({"action":{"Move":5}})",
         "invalid type: integer `5`, expected struct variant Action::Move at line 1 column 19"},
        {R"({"action":{"Move":"x"}})",
         "invalid type: string \"x\", expected struct variant Action::Move at line 1 column 21"},
        {R"({"action":{"Move":null}})",
         "invalid type: null, expected struct variant Action::Move at line 1 column 22"},
        // The record rules inside a record-shaped variant.
        {R"({"action":{"Move":[2]}})",
         "invalid length 1, expected struct variant Action::Move with 2 elements at line 1 column "
         "21"},
        {R"({"action":{"Move":{}}})", "missing field `steps` at line 1 column 20"},
        {R"({"action":{"Move":[2,null,3]}})", "trailing characters at line 1 column 27"},
        {R"({"action":{"Move":{"steps":1,"steps":2}}})",
         "duplicate field `steps` at line 1 column 36"},
        // Unknown names, positioned at the closing quote.
        {R"({"shape":{"rectangle":null}})",
         "unknown variant `rectangle`, expected one of `Rectangle`, `Ellipse`, `Diamond` at line 1 "
         "column 21"},
        {R"({"shape":""})",
         "unknown variant ``, expected one of `Rectangle`, `Ellipse`, `Diamond` at line 1 column "
         "11"},
        {R"({"action":{"Bogus":null}})",
         "unknown variant `Bogus`, expected one of `Stop`, `Jump`, `Move` at line 1 column 18"},
        {R"({"action":"stop"})",
         "unknown variant `stop`, expected one of `Stop`, `Jump`, `Move` at line 1 column 16"},
    };
    expect_errors<Kinds>(cases);
    // The expected names are worded by their number: one stands alone, two are joined by `or`, and
    // three follow `one of`.
    const ErrorCase names[] = {
        {R"({"solo":"x"})", "unknown variant `x`, expected `Only` at line 1 column 11"},
        {R"({"duo":"Mul"})", "unknown variant `Mul`, expected `Set` or `Add` at line 1 column 12"},
        {R"({"shape":"x"})",
         "unknown variant `x`, expected one of `Rectangle`, `Ellipse`, `Diamond` at line 1 column "
         "12"},
    };
    expect_errors<Bag>(names);
}

// A unit variant's name given for a variant with content is refused at the end step of the
// record, list or map that holds the enumeration.
TEST(JsonRules, VariantNameWithoutContentIsPositionedByItsContainer) {
    // The name itself is read without complaint, and the refusal waits until the record looks for
    // what follows. In the first row that is the `}` at column 18. In the second it is byte 16,
    // just before the comma, and the out-of-range 300 behind it is not reached.
    const ErrorCase kinds[] = {
        {R"({"action":"Jump" })",
         "invalid type: unit variant, expected newtype variant at line 1 column 18"},
        {R"({"action":"Move","u8":300})",
         "invalid type: unit variant, expected struct variant at line 1 column 16"},
    };
    expect_errors<Kinds>(kinds);
    // A list steps over the comma and the blanks after it first, so `["Jump", "Stop"]` gives
    // column 20, the blank before the second element. A map stops before its comma, so `"Move" ,`
    // gives 23, the blank in front of it. Where a bracket closes the container, the column is the
    // bracket's, 26 in the first row. The last row gives Bag as an array, whose first element is
    // the list of actions.
    const ErrorCase bags[] = {
        {R"({"actions":["Stop","Jump"]})",
         "invalid type: unit variant, expected newtype variant at line 1 column 26"},
        {R"({"actions":["Jump" ]})",
         "invalid type: unit variant, expected newtype variant at line 1 column 20"},
        {R"({"actions":["Jump", "Stop"]})",
         "invalid type: unit variant, expected newtype variant at line 1 column 20"},
        {R"({"actions":["Jump"x]})",
         "invalid type: unit variant, expected newtype variant at line 1 column 18"},
        {R"({"by_name":{"a":"Jump"}})",
         "invalid type: unit variant, expected newtype variant at line 1 column 23"},
        {R"({"by_name":{"a":"Move" ,"b":"Stop"}})",
         "invalid type: unit variant, expected struct variant at line 1 column 23"},
        {R"([["Jump"]])",
         "invalid type: unit variant, expected newtype variant at line 1 column 9"},
    };
    expect_errors<Bag>(bags);
}

TEST(JsonRules, OptionalValues) {
    EXPECT_EQ(read_ok<Kinds>("{}").flag, std::nullopt);
    EXPECT_EQ(read_ok<Kinds>(R"({"flag" : null })").flag, std::nullopt);
    // An optional boolean keeps a given false apart from an absent value.
    EXPECT_EQ(read_ok<Kinds>(R"({"flag":false})").flag, false);
    EXPECT_EQ(read_ok<Sample>(R"({"id":"a","label":"b"})").label, "b");
    // A first byte `n` commits the reader to the word null: in `nil` it breaks off at the `i`,
    // column 10, instead of reporting a value of the wrong kind. The quoted "null" is a string and
    // does not count as empty.
    const ErrorCase cases[] = {
        {R"({"flag":})", "expected value at line 1 column 9"},
        {R"({"flag":)", "EOF while parsing a value at line 1 column 8"},
        {R"({"flag":nil})", "expected ident at line 1 column 10"},
        {R"({"flag":nu)", "EOF while parsing a value at line 1 column 10"},
        {R"({"flag":"null"})",
         "invalid type: string \"null\", expected a boolean at line 1 column 14"},
    };
    expect_errors<Kinds>(cases);
}

TEST(JsonRules, Lists) {
    EXPECT_EQ(read_ok<Kinds>(R"({"list":[]})").list, std::vector<std::string>{});
    EXPECT_EQ(read_ok<Kinds>(R"({"list":[ "a" , "b" ]})").list,
              (std::vector<std::string>{"a", "b"}));
    // A text that ends after `[` or after an element has a list cut short, one that ends after a
    // comma has a value cut short. After a comma, `]` is a trailing comma placed at the bracket
    // (14), while a second comma at the same column is `expected value`.
    const ErrorCase cases[] = {
        {R"({"list":[)", "EOF while parsing a list at line 1 column 9"},
        {R"({"list":["a")", "EOF while parsing a list at line 1 column 12"},
        {R"({"list":["a",)", "EOF while parsing a value at line 1 column 13"},
        {R"({"list":["a" "b"]})", "expected `,` or `]` at line 1 column 14"},
        {R"({"list":["a"}})", "expected `,` or `]` at line 1 column 13"},
        {R"({"list":["a",]})", "trailing comma at line 1 column 14"},
        {R"({"list":[,]})", "expected value at line 1 column 10"},
        {R"({"list":["a",,]})", "expected value at line 1 column 14"},
        {R"({"list":[1]})", "invalid type: integer `1`, expected a string at line 1 column 10"},
        {R"({"list":{}})", "invalid type: map, expected a sequence at line 1 column 8"},
        {R"({"list":null})", "invalid type: null, expected a sequence at line 1 column 12"},
        {R"({"list":true})",
         "invalid type: boolean `true`, expected a sequence at line 1 column 12"},
    };
    expect_errors<Kinds>(cases);
}

TEST(JsonRules, Maps) {
    using Entries = std::map<std::string, std::int64_t>;
    EXPECT_EQ(read_ok<Kinds>(R"({"map":{}})").map, Entries{});
    // A map accepts a repeated key and the later value wins; a record refuses the same text as a
    // duplicate field.
    EXPECT_EQ(read_ok<Kinds>(R"({"map":{"a":1,"a":2}})").map, (Entries{{"a", 2}}));
    EXPECT_EQ(read_ok<Kinds>(R"({"map":{"\u0061":1,"a":2,"b":-3}})").map,
              (Entries{{"a", 2}, {"b", -3}}));
    // Keys are ordered byte by byte.
    std::vector<std::string> keys;
    for (const auto& [key, value] :
         read_ok<Kinds>("{\"map\":{\"z\":1,\"\xC3\xA9\":2,\"Z\":3}}").map)
        keys.push_back(key);
    // The leading bytes are 0x5A, 0x7A and 0xC3. std::string compares bytes as unsigned, so the
    // accented key comes last even where char is signed.
    EXPECT_EQ(keys, (std::vector<std::string>{"Z", "z", "\xC3\xA9"}));
    // Separators, ends of text and keys that are not strings fail as they do in a record. The
    // values add a rule of their own: they must be i64, so 1.5 is refused at its last byte. A bad
    // escape in a key is placed at the last byte of the escape, column 15.
    const ErrorCase cases[] = {
        {R"({"map":{)", "EOF while parsing an object at line 1 column 8"},
        {R"({"map":{"a")", "EOF while parsing an object at line 1 column 11"},
        {R"({"map":{"a":)", "EOF while parsing a value at line 1 column 12"},
        {R"({"map":{"a":1)", "EOF while parsing an object at line 1 column 13"},
        {R"({"map":{"a":1,)", "EOF while parsing a value at line 1 column 14"},
        {R"({"map":{"a":}})", "expected value at line 1 column 13"},
        {R"({"map":{1:2}})", "key must be a string at line 1 column 9"},
        {R"({"map":{,}})", "key must be a string at line 1 column 9"},
        {R"({"map":{"a":1,}})", "trailing comma at line 1 column 15"},
        {R"({"map":{"a":1,,}})", "key must be a string at line 1 column 15"},
        {R"({"map":{"a":1 "b":2}})", "expected `,` or `}` at line 1 column 15"},
        {R"({"map":{"a":1]})", "expected `,` or `}` at line 1 column 14"},
        {R"({"map":{"a" 1}})", "expected `:` at line 1 column 13"},
        {R"({"map":{"a":"x"}})", "invalid type: string \"x\", expected i64 at line 1 column 15"},
        {R"({"map":{"a":1.5}})",
         "invalid type: floating point `1.5`, expected i64 at line 1 column 15"},
        {R"({"map":{"\uDC00":1}})", "lone leading surrogate in hex escape at line 1 column 15"},
        {R"({"map":"x"})", "invalid type: string \"x\", expected a map at line 1 column 10"},
        {R"({"map":null})", "invalid type: null, expected a map at line 1 column 11"},
    };
    expect_errors<Kinds>(cases);
}

TEST(JsonRules, FixedLengthArrays) {
    // The other members keep their defaults, so the comparison also fails if reading the arrays
    // disturbs one of them.
    Kinds expected;
    expected.rgb = {1, 2, 3};
    expected.rgba = {1, 2, 3, 255};
    // A float element may be written as an integer: the text gives the second one as `-2`.
    expected.pair = {1.5F, -2.0F};
    expected.quad = {1, 2, 3, 4};
    // 4294967295 is the largest u32, as 255 above is the largest u8; the table below has
    // 4294967296 and 256 refused.
    expected.rect = {0, 1, 2, 4294967295U};
    EXPECT_EQ(read_ok<Kinds>(R"({"rgb":[ 1 , 2 , 3 ],"rgba":[1,2,3,255],"pair":[1.5,-2],)"
                             R"("quad":[1,2,3,4],"rect":[0,1,2,4294967295]})"),
              expected);
    // Too few elements give `invalid length` at the closing bracket, column 12 for `{"rgb":[1,2]
    // }`, and an element too many gives trailing characters at that element. A text that ends
    // after a comma therefore fails in two ways: a value cut short after the second of three
    // elements, trailing characters at the comma after the third.
    const ErrorCase cases[] = {
        {R"({"rgb":[]})", "invalid length 0, expected an array of length 3 at line 1 column 9"},
        {R"({"rgb":[1,2] })",
         "invalid length 2, expected an array of length 3 at line 1 column 12"},
        {R"({"rgb":[1,2,3 4]})", "trailing characters at line 1 column 15"},
        {R"({"rgb":[1,2,3,]})", "trailing comma at line 1 column 15"},
        {R"({"rgb":[1,2,3)", "EOF while parsing a list at line 1 column 13"},
        {R"({"rgb":[1,2,3,)", "trailing characters at line 1 column 14"},
        {R"({"rgb":[1,2)", "EOF while parsing a list at line 1 column 11"},
        {R"({"rgb":[1,2,)", "EOF while parsing a value at line 1 column 12"},
        {R"({"rgb":[1 2 3]})", "expected `,` or `]` at line 1 column 11"},
        {R"({"rgb":[1,,3]})", "expected value at line 1 column 11"},
        {R"({"rgb":[1,2,]})", "trailing comma at line 1 column 13"},
        {R"({"rgb":[256,0,0]})", "invalid value: integer `256`, expected u8 at line 1 column 11"},
        {R"({"rgb":[-1,0,0]})", "invalid value: integer `-1`, expected u8 at line 1 column 10"},
        {R"({"rgba":[1,2,3]})",
         "invalid length 3, expected an array of length 4 at line 1 column 15"},
        {R"({"pair":[1]})", "invalid length 1, expected an array of length 2 at line 1 column 11"},
        {R"({"pair":[1,"a"]})", "invalid type: string \"a\", expected f32 at line 1 column 14"},
        {R"({"pair":[1,2,3]})", "trailing characters at line 1 column 14"},
        {R"({"quad":[]})", "invalid length 0, expected an array of length 4 at line 1 column 10"},
        {R"({"quad":[1,2,3]})",
         "invalid length 3, expected an array of length 4 at line 1 column 15"},
        {R"({"rect":[1,2,3,-1]})", "invalid value: integer `-1`, expected u32 at line 1 column 17"},
        {R"({"rect":[1,2,3,1.5]})",
         "invalid type: floating point `1.5`, expected u32 at line 1 column 18"},
        {R"({"rect":[1,2,3,4294967296]})",
         "invalid value: integer `4294967296`, expected u32 at line 1 column 25"},
    };
    expect_errors<Kinds>(cases);
}

// Every reader refuses every kind of value it does not take with the same text: the found token
// and the reader's expecting text, after the token or before a bracket.
TEST(JsonRules, RefusingValuesOfTheWrongKind) {
    struct Token {
        std::string_view text;
        // The words by which an error names the token; a string is shown in quotes and a number or
        // boolean in backticks, while null and the brackets are named bare.
        std::string_view found;
    };
    const Token tokens[] = {
        {"null", "null"},           {"true", "boolean `true`"}, {"false", "boolean `false`"},
        {"5", "integer `5`"},       {"-3", "integer `-3`"},     {"1.5", "floating point `1.5`"},
        {R"("s")", "string \"s\""}, {"[]", "sequence"},         {"{}", "map"},
    };
    struct Reader {
        // An instance of error_of, which fixes the record type the text is read as.
        std::string (*read)(std::string_view);
        std::string_view before;
        // Closes the brackets that `before` opens, so that the token is the one thing in the text
        // to refuse.
        std::string_view after;
        std::string_view expecting;
        // For the unsigned readers this includes -3: they refuse it as an invalid value, out of
        // range, rather than as an invalid type.
        std::vector<std::string_view> taken;  // tokens read or refused otherwise
    };
    // An optional field expects what its value type expects, so `flag` asks for a boolean and
    // takes null besides. `shape` and `action` have no row for the enumeration value itself, which
    // is refused with `expected value`; their rows test the name and the content inside the object
    // form.
    const Reader readers[] = {
        {error_of<One>, R"({"only":)", "}", "a string", {R"("s")"}},
        {error_of<Settings>, R"({"on":)", "}", "a boolean", {"true", "false"}},
        {error_of<Kinds>, R"({"flag":)", "}", "a boolean", {"null", "true", "false"}},
        {error_of<Kinds>, R"({"u8":)", "}", "u8", {"5", "-3"}},
        {error_of<Kinds>, R"({"u32":)", "}", "u32", {"5", "-3"}},
        {error_of<Kinds>, R"({"u64":)", "}", "u64", {"5", "-3"}},
        {error_of<Kinds>, R"({"usize":)", "}", "usize", {"5", "-3"}},
        {error_of<Kinds>, R"({"i64":)", "}", "i64", {"5", "-3"}},
        {error_of<Kinds>, R"({"map":{"k":)", "}}", "i64", {"5", "-3"}},
        {error_of<Kinds>, R"({"f32":)", "}", "f32", {"5", "-3", "1.5"}},
        {error_of<Kinds>, R"({"list":)", "}", "a sequence", {"[]"}},
        {error_of<Kinds>, R"({"map":)", "}", "a map", {"{}"}},
        {error_of<Kinds>, R"({"pair":)", "}", "an array of length 2", {"[]"}},
        {error_of<Kinds>, R"({"rgb":)", "}", "an array of length 3", {"[]"}},
        {error_of<Kinds>, R"({"rgba":)", "}", "an array of length 4", {"[]"}},
        {error_of<Kinds>, R"({"quad":)", "}", "an array of length 4", {"[]"}},
        {error_of<Kinds>, R"({"rect":)", "}", "an array of length 4", {"[]"}},
        {error_of<Kinds>, R"({"shape":{"Ellipse":)", "}}", "unit", {"null"}},
        {error_of<Kinds>, R"({"shape":{)", ":null}}", "variant identifier", {R"("s")"}},
        {error_of<Kinds>,
         R"({"action":{"Move":)",
         "}}",
         "struct variant Action::Move",
         {"[]", "{}"}},
        {error_of<Sample>, "", "", "struct Sample", {"[]", "{}"}},
        {error_of<Sample>, R"({"id":"a","inner":)", "}", "struct Inner", {"null", "[]", "{}"}},
        {error_of<Bag>, R"({"samples":[)", "]}", "struct Sample", {"[]", "{}"}},
    };
    for (const Reader& reader : readers) {
        for (const Token& token : tokens) {
            // A taken token would be accepted or fail with another text, so the comparison below
            // does not apply to it.
            if (std::ranges::find(reader.taken, token.text) != reader.taken.end()) continue;
            const std::string text =
                std::string(reader.before) + std::string(token.text) + std::string(reader.after);
            const bool bracket = token.text[0] == '[' || token.text[0] == '{';
            // A scalar is reported at its last byte, a bracket at the byte before it. After the 8
            // bytes of `{"only":`, `null` gives column 12 and `[]` gives 8.
            const std::size_t column = reader.before.size() + (bracket ? 0 : token.text.size());
            EXPECT_EQ(reader.read(text), "invalid type: " + std::string(token.found) +
                                             ", expected " + std::string(reader.expecting) +
                                             " at line 1 column " + std::to_string(column))
                << text;
        }
    }
}

// Nest records nested through maps (three brackets a level) and lists (two), the innermost one at
// nesting depth `depth` (the document's record is depth 1).
struct Nesting {
    std::string open;
    std::string close;
};
// `open` ends inside the innermost record, so a member can be put directly between `open` and
// `close`. For depth 126 the outer record leaves 125 brackets: one map level takes 3 and 61 list
// levels take the other 122.
Nesting nesting(int depth) {
    Nesting n{"{", "}"};
    int rest = depth - 1;
    // Steps of 2 and 3 add up to any rest except 1, so a depth of 2 cannot be built.
    EXPECT_NE(rest, 1);
    // One map level makes an odd rest even, and the loop below can then use it up in steps of two.
    if (rest % 2 == 1) {
        n.open += R"("map":{"k":[{)";
        // Closers go in front of those already there, because the innermost level has to close
        // first.
        n.close.insert(0, "}]}");
        rest -= 3;
    }
    for (; rest > 0; rest -= 2) {
        n.open += R"("list":[{)";
        n.close.insert(0, "}]");
    }
    return n;
}

TEST(JsonRules, NestingBudgetCountsEveryBracketOfItsOwn) {
    struct Level {
        std::string_view before;  // members of the innermost Nest before the tested bracket
        std::string_view from;    // the rest, starting at the tested bracket
        int extra;                // depth of the tested bracket below the innermost Nest
    };
    // `from` also closes what `before` opened. In the `rgb` row the brace of `kinds` lies one
    // below the innermost Nest and the tested `[` two below, hence 2. The object form of a variant
    // takes a bracket like any other object, and the content of `Move` takes one more, which makes
    // 3.
    const Level levels[] = {
        {R"("kinds":)", "{}", 1},
        {R"("kinds":)", "[]", 1},
        {R"("list":)", "[]", 1},
        {R"("map":)", "{}", 1},
        {R"("kinds":{"rgb":)", "[1,2,3]}", 2},
        {R"("kinds":{"pair":)", "[1,2]}", 2},
        {R"("kinds":{"list":)", "[]}", 2},
        {R"("kinds":{"map":)", "{}}", 2},
        {R"("kinds":{"shape":)", R"({"Ellipse":null}})", 2},
        {R"("kinds":{"action":)", R"({"Jump":"x"}})", 2},
        {R"("kinds":{"action":{"Move":)", R"({"steps":1}}})", 3},
        {R"("kinds":{"action":{"Move":)", R"([1,null]}})", 3},
    };
    constexpr int limit = 127;
    for (const Level& level : levels) {
        // Puts the tested bracket exactly on the limit: with an `extra` of 2 the innermost Nest
        // lies at depth 125 and the bracket at 127.
        const Nesting deepest = nesting(limit - level.extra);
        const std::string ok =
            deepest.open + std::string(level.before) + std::string(level.from) + deepest.close;
        EXPECT_EQ(error_of<Nest>(ok), "(accepted)") << level.before << level.from;
        // One level deeper, the same bracket falls on 128 while those before it still fit, so it
        // must be the one refused.
        const Nesting over = nesting(limit + 1 - level.extra);
        const std::string refused =
            over.open + std::string(level.before) + std::string(level.from) + over.close;
        // The 1 added points at the refused bracket itself, whereas a bracket of the wrong kind is
        // placed one byte earlier.
        EXPECT_EQ(error_of<Nest>(refused),
                  "recursion limit exceeded at line 1 column " +
                      std::to_string(over.open.size() + level.before.size() + 1))
            << level.before << level.from;
    }
}

TEST(JsonRules, NestingBudgetIgnoresStringsAndSkippedValuesAndIsGivenBack) {
    // A variant name and a skipped value deeper than the limit.
    const Nesting at_127 = nesting(127);
    // The brackets added to these two documents bring them to 127 as well: one for `kinds` after
    // 126, and three after 124 for a list, a record in it and that record's `kinds`.
    const Nesting at_126 = nesting(126);
    const Nesting at_124 = nesting(124);
    const std::string skipped = R"("x":)" + std::string(1000, '[') + std::string(1000, ']');
    // The innermost record already stands on the limit, so a value that was read rather than
    // skipped could not open a single bracket here.
    read_ok<Nest>(at_127.open + skipped + at_127.close);
    // The braces of `kinds` take the last level. Both variants are given as bare names, which are
    // strings and cost no bracket.
    read_ok<Nest>(at_126.open + R"("kinds":{"shape":"Ellipse","action":"Stop",)" + skipped + "}" +
                  at_126.close);
    // Siblings at the deepest level each take and give back their bracket.
    std::string siblings = R"("list":[{})";
    // The records of this list lie at 126 and their `kinds` arrays at 127. If a bracket were not
    // given back when it closes, a later sibling would go over the limit.
    for (int i = 0; i < 200; ++i) siblings += R"(,{"kinds":[]})";
    read_ok<Nest>(at_124.open + siblings + "]" + at_124.close);
    // The document's record in array form is the first level: its list, the list's records and
    // so on alternate down to the innermost empty array.
    EXPECT_EQ(error_of<Node>(std::string(127, '[') + std::string(127, ']')), "(accepted)");
    // One bracket more is refused at its own column, 128, although the text closes all its
    // brackets.
    EXPECT_EQ(error_of<Node>(std::string(128, '[') + std::string(128, ']')),
              "recursion limit exceeded at line 1 column 128");
}

}  // namespace
}  // namespace sorvel::test
