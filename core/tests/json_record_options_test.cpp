// Record options of the engine: refusing keys that are not fields, and a starting value that
// every read begins from.
#include <gtest/gtest.h>

#include <vector>

#include "testing/documents/read_support.hpp"

namespace sorvel::test {
namespace {

// Reads small records whose schemas set an option: refusing keys that are not fields, or starting
// from a value other than the default-constructed one. The structs come first, then their Schema
// specialisations, which have to be declared before a read makes use of them. The tests at the end
// read texts into the structs and compare values or complete error texts.
struct OneKey {
    bool a = false;
    bool operator==(const OneKey&) const = default;
};
struct TwoKeys {
    bool a = false;
    bool b = false;
    bool operator==(const TwoKeys&) const = default;
};
struct NoKeys {
    bool operator==(const NoKeys&) const = default;
};
// Starts every read from `count` 5, whatever its member initialiser says.
struct Started {
    // The 0 here against the 5 of the schema lets the tests tell which of the two a read starts
    // from.
    std::uint32_t count = 0;
    std::vector<OneKey> items;
    bool operator==(const Started&) const = default;
};

}  // namespace
}  // namespace sorvel::test

namespace sorvel::json {

template <>
struct Schema<test::OneKey> {
    static constexpr std::string_view name = "OneKey";
    static constexpr bool refuse_unknown_keys = true;
    static constexpr auto fields = std::tuple{field("a", &test::OneKey::a, defaulted)};
};
template <>
struct Schema<test::TwoKeys> {
    static constexpr std::string_view name = "TwoKeys";
    static constexpr bool refuse_unknown_keys = true;
    static constexpr auto fields = std::tuple{field("a", &test::TwoKeys::a, defaulted),
                                              field("b", &test::TwoKeys::b, defaulted)};
};
template <>
struct Schema<test::NoKeys> {
    static constexpr std::string_view name = "NoKeys";
    static constexpr bool refuse_unknown_keys = true;
    // With an empty tuple any key is unknown, and the error has a wording of its own because there
    // is no name to suggest.
    static constexpr auto fields = std::tuple{};
};
template <>
struct Schema<test::Started> {
    static constexpr std::string_view name = "Started";
    static test::Started initial() { return test::Started{5, {}}; }
    static constexpr auto fields = std::tuple{
        field("count", &test::Started::count, defaulted),
        field("items", &test::Started::items, defaulted),
    };
};

}  // namespace sorvel::json

namespace sorvel::test {
namespace {

TEST(JsonRecordOptions, RefusedKeysNameTheExpectedOnes) {
    // The column is that of the refused key's closing quote, byte 13 in `{"a":true,"x":1}`. `A` is
    // refused because names match by case.
    const ErrorCase one[] = {
        {R"({"a":true,"x":1})", "unknown field `x`, expected `a` at line 1 column 13"},
        {R"({"A":true})", "unknown field `A`, expected `a` at line 1 column 4"},
    };
    expect_errors<OneKey>(one);
    const ErrorCase two[] = {
        {R"({"c":null})", "unknown field `c`, expected `a` or `b` at line 1 column 4"},
        {R"({"b":true,"a":true})", "(accepted)"},
    };
    expect_errors<TwoKeys>(two);
    const ErrorCase none[] = {
        {R"({"a":1})", "unknown field `a`, there are no fields at line 1 column 4"},
        {"{}", "(accepted)"},
    };
    expect_errors<NoKeys>(none);
}

TEST(JsonRecordOptions, EveryReadStartsFromTheStartingValue) {
    EXPECT_EQ(read_ok<Started>("{}"), (Started{5, {}}));
    // An empty array is accepted because both fields are defaulted.
    EXPECT_EQ(read_ok<Started>("[]"), (Started{5, {}}));
    EXPECT_EQ(read_ok<Started>(R"({"count":1})"), (Started{1, {}}));
    // The third record must be back at 5 after the second has read 2, so nothing carries over from
    // one element to the next.
    EXPECT_EQ(read_ok<std::vector<Started>>(R"([{},{"count":2},{}])"),
              (std::vector<Started>{{5, {}}, {2, {}}, {5, {}}}));
}

}  // namespace
}  // namespace sorvel::test
