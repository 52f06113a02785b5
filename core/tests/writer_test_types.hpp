// Small record and enumeration types in the shapes the writer must reproduce byte for byte.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/json/document.hpp"
#include "core/tests/test_types.hpp"

namespace sorvel::test {

// Maps of integers.
struct Visit {
    std::string id;
    std::string name;
    std::uint32_t time_cost = 0;
    // The trailing underscore keeps the member clear of the C++20 keyword; its JSON key is plain
    // "requires". std::map iterates in key order, so inserting "b" before "a" still gives "a"
    // first.
    std::map<std::string, std::int64_t> requires_;
    std::map<std::string, std::int64_t> effects;
    bool operator==(const Visit&) const = default;
};

// Fixed groups of floats and bytes.
struct Panel {
    std::array<float, 4> rect{};
    std::array<std::uint8_t, 4> panel_color{};
    float text_size = 0;
    std::array<std::uint8_t, 3> accent{};
    // Floats are compared with ==, so a panel that holds a NaN is not equal even to its own copy.
    bool operator==(const Panel&) const = default;
};

namespace change {
// Has the same members as Add but is a separate type, so the alternative held by the variant, and
// not the data, tells the two apart.
struct Set {
    std::string variable;
    std::int64_t value = 0;
    bool operator==(const Set&) const = default;
};
struct Add {
    std::string variable;
    std::int64_t value = 0;
    bool operator==(const Add&) const = default;
};
}  // namespace change
using Change = std::variant<change::Set, change::Add>;

namespace tagged {
struct Text {
    std::string text;
    bool operator==(const Text&) const = default;
};
struct Flag {
    bool value = false;
    bool operator==(const Flag&) const = default;
};
}  // namespace tagged
using Tagged = std::variant<tagged::Text, tagged::Flag>;

// Fields left out when default next to fields always written.
struct Sparse {
    // The default is 1 and not zero, so a reveal of 1 is left out while 0 is a real value that has
    // to be written.
    float reveal = 1.0F;
    std::optional<std::string> note;
    // Same type as note, but its schema entry lacks omit_default, so an empty value here still has
    // to appear in the text.
    std::optional<std::string> always;
    std::vector<std::string> extras;
    std::map<std::string, Tagged> values;
    std::optional<Inner> inner;
    // Has three states: the default is empty, so a stored false differs from it and must not be
    // dropped as if it were the default.
    std::optional<bool> flag;
    Settings settings;
    bool operator==(const Sparse&) const = default;
};

}  // namespace sorvel::test

namespace sorvel::json {

template <>
struct Schema<test::Visit> {
    using T = test::Visit;
    static constexpr std::string_view name = "Visit";
    // Keys are spelled apart from the member pointers, so renaming a member leaves the written
    // text alone, while changing a string here changes it.
    static constexpr auto fields = std::tuple{
        field("id", &T::id),
        field("name", &T::name),
        field("time_cost", &T::time_cost),
        field("requires", &T::requires_),
        field("effects", &T::effects),
    };
};
template <>
struct Schema<test::Panel> {
    using T = test::Panel;
    static constexpr std::string_view name = "Panel";
    static constexpr auto fields = std::tuple{
        field("rect", &T::rect),
        field("panel_color", &T::panel_color),
        field("text_size", &T::text_size),
        field("accent", &T::accent),
    };
};
// Holds the field list once for both bodies. Body needs members called variable and value; the
// derived schemas inherit the list and add their own name.
template <class Body>
struct ChangeBody {
    static constexpr bool variant_body = true;
    static constexpr auto fields = std::tuple{
        field("variable", &Body::variable),
        field("value", &Body::value),
    };
};
template <>
struct Schema<test::change::Set> : ChangeBody<test::change::Set> {
    static constexpr std::string_view name = "Change::Set";
};
template <>
struct Schema<test::change::Add> : ChangeBody<test::change::Add> {
    static constexpr std::string_view name = "Change::Add";
};
template <>
struct Schema<test::Change> {
    static constexpr std::string_view name = "Change";
    static constexpr auto variants = std::tuple{
        struct_variant<test::change::Set>("Set"),
        struct_variant<test::change::Add>("Add"),
    };
};
template <>
struct Schema<test::Tagged> {
    static constexpr std::string_view name = "Tagged";
    // Each entry points at the single member of its wrapper and gives no key for it, unlike the
    // field list in ChangeBody.
    static constexpr auto variants = std::tuple{
        newtype<test::tagged::Text>("Text", &test::tagged::Text::text),
        newtype<test::tagged::Flag>("Flag", &test::tagged::Flag::value),
    };
};
template <>
struct Schema<test::Sparse> {
    using T = test::Sparse;
    static constexpr std::string_view name = "Sparse";
    static constexpr auto fields = std::tuple{
        field("reveal", &T::reveal, defaulted, omit_default),
        field("note", &T::note, defaulted, omit_default),
        field("always", &T::always, defaulted),
        field("extras", &T::extras, defaulted, omit_default),
        field("values", &T::values, defaulted, omit_default),
        field("inner", &T::inner, defaulted, omit_default),
        field("flag", &T::flag, defaulted, omit_default),
        field("settings", &T::settings, defaulted, omit_default),
    };
};

}  // namespace sorvel::json
