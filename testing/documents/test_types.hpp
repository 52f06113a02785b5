// Small record and enumeration types that exercise every reading rule.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/json/document.hpp"

namespace sorvel::test {

// Supplies plain value types and, in the second half, the Schema specializations through which the
// JSON layer reads and writes them. Enumerations are described by a list of names, records by a
// tuple of member pointers with presence markers, and the variant by a tuple of its alternatives.
// A member left out of its tuple would be unknown to the JSON layer while the defaulted == still
// compared it, so struct and Schema have to change together. Specializations of held types stand
// before those of their holders, because a specialization must be declared before anything
// instantiates it.
enum class Shape : std::uint8_t { Rectangle, Ellipse, Diamond };

struct Inner {
    std::optional<std::string> note;
    bool operator==(const Inner&) const = default;
};

namespace action {
// Has no members, so two of them compare equal; between two Actions holding Stop, the chosen
// alternative alone decides.
struct Stop {
    bool operator==(const Stop&) const = default;
};
struct Jump {
    std::string label;
    bool operator==(const Jump&) const = default;
};
struct Move {
    std::uint32_t steps = 0;
    std::optional<std::string> target;
    bool operator==(const Move&) const = default;
};
}  // namespace action
using Action = std::variant<action::Stop, action::Jump, action::Move>;

// Every presence kind and most value kinds.
struct Sample {
    std::string id;
    std::optional<std::string> label;
    // The schema marks this field as defaulted without giving a value, so the default is stated
    // only here. Being 7, it can be told from a number that was merely zeroed.
    std::uint32_t count = 7;
    std::optional<Inner> inner;
    bool operator==(const Sample&) const = default;
};

// Every field defaulted.
struct Settings {
    bool on = true;
    std::uint64_t seconds = 60;
    bool operator==(const Settings&) const = default;
};

struct Kinds {
    std::uint8_t u8 = 0;
    std::uint32_t u32 = 0;
    std::uint64_t u64 = 0;
    // The same C++ type as `u64`; only the explicit U64 and Usize in the schema tell the two
    // apart.
    std::uint64_t usize = 0;
    std::int64_t i64 = 0;
    // Floats compare by value under the defaulted ==: a NaN makes a Kinds unequal even to its own
    // copy, while 0.0 and -0.0 count as equal.
    float f32 = 0;
    // Without the {} here and on the arrays below, a plain `Kinds k;` would leave the elements
    // indeterminate.
    std::array<std::uint8_t, 3> rgb{};
    std::array<std::uint8_t, 4> rgba{};
    std::array<float, 2> pair{};
    std::array<float, 4> quad{};
    std::array<std::uint32_t, 4> rect{};
    std::vector<std::string> list;
    // Keys are unique and kept sorted, so insertion order is no part of the value: adding "b" then
    // "a" equals adding "a" then "b".
    std::map<std::string, std::int64_t> map;
    std::optional<bool> flag;
    Shape shape = Shape::Rectangle;
    Action action = action::Stop{};
    bool operator==(const Kinds&) const = default;
};

// Recursive, for the nesting budget.
struct Node {
    // std::vector accepts an element type that is still incomplete, which lets a Node hold Nodes
    // by value. Comparison recurses once per level, so deep trees cost stack.
    std::vector<Node> children;
    bool operator==(const Node&) const = default;
};

struct One {
    std::string only;
    bool operator==(const One&) const = default;
};

// Enumerations of one and of two names, for the lists of names in "unknown variant".
enum class Solo : std::uint8_t { Only };
enum class Duo : std::uint8_t { Set, Add };

// Two defaulted fields before two required ones.
struct Tail {
    bool a = true;
    std::uint32_t b = 1;
    std::string c;
    std::string d;
    bool operator==(const Tail&) const = default;
};

// Enumerations and records inside lists, maps and optional values.
struct Bag {
    std::vector<Action> actions;
    std::map<std::string, Action> by_name;
    std::vector<Sample> samples;
    std::optional<Shape> shape;
    Solo solo = Solo::Only;
    Duo duo = Duo::Set;
    bool operator==(const Bag&) const = default;
};

// Nests through lists and maps to any depth, with every kind of value inside `kinds`.
struct Nest {
    std::vector<Nest> list;
    // The recursion passes through a vector here too, since std::map does not promise to accept an
    // incomplete value type.
    std::map<std::string, std::vector<Nest>> map;
    Kinds kinds;
    bool operator==(const Nest&) const = default;
};

}  // namespace sorvel::test

namespace sorvel::json {

template <>
struct Schema<test::Shape> {
    static constexpr std::string_view name = "Shape";
    // Names stand in the order of the enumerators, so Ellipse, with value 1, is names[1].
    // Reordering one list means reordering the other.
    static constexpr std::array<std::string_view, 3> names{"Rectangle", "Ellipse", "Diamond"};
};
template <>
struct Schema<test::Inner> {
    static constexpr std::string_view name = "Inner";
    static constexpr auto fields = std::tuple{field("note", &test::Inner::note, defaulted)};
};
template <>
struct Schema<test::action::Move> {
    static constexpr std::string_view name = "Action::Move";
    static constexpr bool variant_body = true;
    // `steps` has no marker and so is required; the 0 in the struct initializes a Move built in
    // code and is no fallback for a missing field.
    static constexpr auto fields = std::tuple{
        field("steps", &test::action::Move::steps),
        field("target", &test::action::Move::target, optional),
    };
};
template <>
struct Schema<test::Action> {
    static constexpr std::string_view name = "Action";
    // Listed in the order of the std::variant's alternatives. Jump takes its value straight from
    // `label`, whereas Move names no member here and has its fields in its own Schema.
    static constexpr auto variants = std::tuple{
        unit<test::action::Stop>("Stop"),
        newtype<test::action::Jump>("Jump", &test::action::Jump::label),
        struct_variant<test::action::Move>("Move"),
    };
};
template <>
struct Schema<test::Sample> {
    static constexpr std::string_view name = "Sample";
    // `label` and `inner` are both std::optional in C++, yet one is marked optional and the other
    // defaulted: the marker states the presence rule, not the member's type.
    static constexpr auto fields = std::tuple{
        field("id", &test::Sample::id),
        field("label", &test::Sample::label, optional),
        field("count", &test::Sample::count, defaulted),
        field("inner", &test::Sample::inner, defaulted),
    };
};
template <>
struct Schema<test::Settings> {
    static constexpr std::string_view name = "Settings";
    static constexpr auto fields = std::tuple{
        field("on", &test::Settings::on, defaulted),
        field<U64>("seconds", &test::Settings::seconds, defaulted),
    };
};
template <>
struct Schema<test::Kinds> {
    static constexpr std::string_view name = "Kinds";
    static constexpr auto fields = std::tuple{
        field("u8", &test::Kinds::u8, defaulted),
        field("u32", &test::Kinds::u32, defaulted),
        field<U64>("u64", &test::Kinds::u64, defaulted),
        field<Usize>("usize", &test::Kinds::usize, defaulted),
        field("i64", &test::Kinds::i64, defaulted),
        field("f32", &test::Kinds::f32, defaulted),
        field("rgb", &test::Kinds::rgb, defaulted),
        field("rgba", &test::Kinds::rgba, defaulted),
        field("pair", &test::Kinds::pair, defaulted),
        field("quad", &test::Kinds::quad, defaulted),
        field("rect", &test::Kinds::rect, defaulted),
        field("list", &test::Kinds::list, defaulted),
        field("map", &test::Kinds::map, defaulted),
        field("flag", &test::Kinds::flag, defaulted),
        field("shape", &test::Kinds::shape, defaulted),
        field("action", &test::Kinds::action, defaulted),
    };
};
template <>
struct Schema<test::Node> {
    static constexpr std::string_view name = "Node";
    // The value kind is spelled out because the schema refers to Node while still being defined;
    // `samples` in Bag, also a vector of records, goes without.
    static constexpr auto fields =
        std::tuple{field<List<Record<test::Node>>>("children", &test::Node::children, defaulted)};
};
template <>
struct Schema<test::One> {
    static constexpr std::string_view name = "One";
    static constexpr auto fields = std::tuple{field("only", &test::One::only)};
};
template <>
struct Schema<test::Solo> {
    static constexpr std::string_view name = "Solo";
    static constexpr std::array<std::string_view, 1> names{"Only"};
};
template <>
struct Schema<test::Duo> {
    static constexpr std::string_view name = "Duo";
    static constexpr std::array<std::string_view, 2> names{"Set", "Add"};
};
template <>
struct Schema<test::Tail> {
    static constexpr std::string_view name = "Tail";
    static constexpr auto fields = std::tuple{
        field("a", &test::Tail::a, defaulted),
        field("b", &test::Tail::b, defaulted),
        field("c", &test::Tail::c),
        field("d", &test::Tail::d),
    };
};
template <>
struct Schema<test::Bag> {
    static constexpr std::string_view name = "Bag";
    static constexpr auto fields = std::tuple{
        field("actions", &test::Bag::actions, defaulted),
        field("by_name", &test::Bag::by_name, defaulted),
        field("samples", &test::Bag::samples, defaulted),
        field("shape", &test::Bag::shape, defaulted),
        field("solo", &test::Bag::solo, defaulted),
        field("duo", &test::Bag::duo, defaulted),
    };
};
template <>
struct Schema<test::Nest> {
    static constexpr std::string_view name = "Nest";
    // The explicit kinds mirror the C++ types from the outside in: a map of lists of Nest records,
    // with the string key left unnamed.
    static constexpr auto fields = std::tuple{
        field<List<Record<test::Nest>>>("list", &test::Nest::list, defaulted),
        field<Map<List<Record<test::Nest>>>>("map", &test::Nest::map, defaulted),
        field("kinds", &test::Nest::kinds, defaulted),
    };
};

}  // namespace sorvel::json
