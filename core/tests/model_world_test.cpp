// Reading the world: time slots, locations and activities.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/model/world.hpp"
#include "core/tests/reading_cases.hpp"

namespace sorvel::model {
namespace {

using test::ReadCase;
using test::RefusedCase;
using Stats = std::map<std::string, std::int64_t>;

// Both forms work at every level: the starter world is read once from objects and once from arrays
// nested in arrays, and must come out the same. The unknown key "extra" holds nested lists and a
// null, so skipping has to step over a complete value to find "locations" after it.
TEST(ModelWorld, ReadsWorlds) {
    // The object text lists energy before coins, the reverse of the order here. The stats are held
    // in a map, so the order in the text makes no difference to equality.
    const Activity coffee{
        "buy-coffee", "Buy a coffee", 1, {{"coins", 2}}, {{"coins", -2}, {"energy", 1}}};
    const World starter{{"Morning", "Afternoon"},
                        {{"coffee-shop", "Coffee shop", "Warm.", {coffee}}}};
    const ReadCase<World> cases[] = {
        {R"({"slots":[],"locations":[]})", World{}},
        {R"([[],[]])", World{}},
        {R"([["Morning","Night"],[]])", {{"Morning", "Night"}, {}}},
        {R"({"slots":["Morning"],"extra":{"a":[1,{"b":null}],"c":[[[]]]},"locations":[]})",
         {{"Morning"}, {}}},
        {R"({"slots":["Morning","Afternoon"],"locations":[{"id":"coffee-shop",
            "name":"Coffee shop","description":"Warm.","activities":[{"id":"buy-coffee",
            "name":"Buy a coffee","time_cost":1,"requires":{"coins":2},
            "effects":{"energy":1,"coins":-2}}]}]})",
         starter},
        {R"([["Morning","Afternoon"],[["coffee-shop","Coffee shop","Warm.",
            [["buy-coffee","Buy a coffee",1,{"coins":2},{"coins":-2,"energy":1}]]]]])",
         starter},
    };
    test::expect_read<World>(cases);
}

// Both lists are required even when empty. {} reports slots because it comes first in field order,
// and [["a"]] has one element where two are needed, which is noticed at the closing bracket in
// column 7.
TEST(ModelWorld, RefusesWorlds) {
    const RefusedCase cases[] = {
        {R"({"locations":[]})", "missing field `slots` at line 1 column 16"},
        {"{}", "missing field `slots` at line 1 column 2"},
        {R"({"slots":[],"slots":[],"locations":[]})",
         "duplicate field `slots` at line 1 column 19"},
        {R"([["a"]])",
         "invalid length 1, expected struct World with 2 elements at line 1 column 7"},
        {"[]", "invalid length 0, expected struct World with 2 elements at line 1 column 2"},
        {"[[],[],1]", "trailing characters at line 1 column 8"},
        {R"({"slots":"Morning","locations":[]})",
         "invalid type: string \"Morning\", expected a sequence at line 1 column 18"},
        {R"({"slots":[1],"locations":[]})",
         "invalid type: integer `1`, expected a string at line 1 column 11"},
        {"null", "invalid type: null, expected struct World at line 1 column 4"},
    };
    test::expect_refused<World>(cases);
}

// Description has no default and must be given. In the row with "Description" the error waits for
// the closing brace at column 55, since the proper key could still have followed. Activities must
// be a sequence: the map in the last row opens at column 14, and the error names column 13, just
// before it.
TEST(ModelWorld, RefusesLocations) {
    const RefusedCase cases[] = {
        {R"({"id":"a","name":"b","activities":[]})",
         "missing field `description` at line 1 column 37"},
        // A key in other letter case is unknown and skipped.
        {R"({"id":"a","name":"b","Description":"c","activities":[]})",
         "missing field `description` at line 1 column 55"},
        {R"(["a","b","c"])",
         "invalid length 3, expected struct Location with 4 elements at line 1 column 13"},
        {R"(["a","b","c",{}])", "invalid type: map, expected a sequence at line 1 column 13"},
    };
    test::expect_refused<Location>(cases);
}

// A stat named twice in one map keeps its last number, so coins given as 2 and then 5 ends as 5.
// Time cost is a u32 that may be 0 and reaches 4294967295, while stat amounts are signed and use
// the full 64-bit range.
TEST(ModelWorld, ReadsActivities) {
    const ReadCase<Activity> cases[] = {
        {R"({"id":"study","name":"Study","time_cost":1,"requires":{},"effects":{"knowledge":1}})",
         {"study", "Study", 1, {}, {{"knowledge", 1}}}},
        {R"(["study","Study",1,{},{"knowledge":1}])",
         {"study", "Study", 1, {}, {{"knowledge", 1}}}},
        {R"(["a","b",0,{"coins":2,"coins":5},{}])", {"a", "b", 0, {{"coins", 5}}, {}}},
        {R"(["a","b",4294967295,{},{}])", {"a", "b", 4294967295u, {}, {}}},
        {R"(["a","b",1,{"x":-9223372036854775808},{"y":9223372036854775807}])",
         {"a", "b", 1, Stats{{"x", std::numeric_limits<std::int64_t>::min()}},
          Stats{{"y", std::numeric_limits<std::int64_t>::max()}}}},
    };
    test::expect_read<Activity>(cases);
}

// The message tells two kinds of bad number apart: 1.5 has the wrong type for a whole-number
// field, while -1 and 4294967296 have the right type but lie outside u32. Stat maps are required,
// so null is refused where {} would do. A failure within a map is placed at the bad number: in
// {"c":1.5} it ends at column 19 of the whole text.
TEST(ModelWorld, RefusesActivities) {
    const RefusedCase cases[] = {
        {R"(["a","b",-1,{},{}])", "invalid value: integer `-1`, expected u32 at line 1 column 11"},
        {R"(["a","b",1.5,{},{}])",
         "invalid type: floating point `1.5`, expected u32 at line 1 column 12"},
        {R"(["a","b",4294967296,{},{}])",
         "invalid value: integer `4294967296`, expected u32 at line 1 column 19"},
        {R"(["a","b",1,null,{}])", "invalid type: null, expected a map at line 1 column 15"},
        {R"(["a","b",1,{"c":1.5},{}])",
         "invalid type: floating point `1.5`, expected i64 at line 1 column 19"},
        {R"(["a","b",1,{"c":9223372036854775808},{}])",
         "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 35"},
        {R"(["a","b",1,{}])",
         "invalid length 4, expected struct Activity with 5 elements at line 1 column 14"},
        {R"({"id":"a","name":"b","requires":{},"effects":{}})",
         "missing field `time_cost` at line 1 column 48"},
    };
    test::expect_refused<Activity>(cases);
}

}  // namespace
}  // namespace sorvel::model
