// Story variables in a project: typed story values, the options of a selector control,
// conditions on numeric stats and the effects that change them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <variant>

#include "core/json/schema.hpp"

namespace sorvel::model {

namespace story_value {
struct Text {
    std::string text;
    bool operator==(const Text&) const = default;
};
struct Bool {
    bool value = false;
    bool operator==(const Bool&) const = default;
};
}  // namespace story_value

// A typed story value: a text or a boolean. Both variants carry a value; neither has a bare name.
using StoryValue = std::variant<story_value::Text, story_value::Bool>;

// One option of an option selector: its label and the story values it binds, by name.
struct ValueOption {
    std::string label;
    std::map<std::string, StoryValue> values;
    bool operator==(const ValueOption&) const = default;
};

// A comparison of a numeric stat with an integer. Any comparator text is kept as written; the
// recognised ones are "==", "!=", "<", "<=", ">" and ">=".
struct Condition {
    std::string variable;
    std::string comparator;
    std::int64_t value = 0;
    bool operator==(const Condition&) const = default;
};

namespace stat_effect {
// The stat takes `value`.
struct Set {
    std::string variable;
    std::int64_t value = 0;
    bool operator==(const Set&) const = default;
};
// `value` is added to the stat (a negative value lowers it).
struct Add {
    std::string variable;
    std::int64_t value = 0;
    bool operator==(const Add&) const = default;
};
}  // namespace stat_effect

// A change to a numeric stat.
using StatEffect = std::variant<stat_effect::Set, stat_effect::Add>;

}  // namespace sorvel::model

namespace sorvel::json {

template <>
struct Schema<model::StoryValue> {
    static constexpr std::string_view name = "StoryValue";
    static constexpr auto variants = std::tuple{
        newtype<model::story_value::Text>("Text", &model::story_value::Text::text),
        newtype<model::story_value::Bool>("Bool", &model::story_value::Bool::value),
    };
};

template <>
struct Schema<model::ValueOption> {
    static constexpr std::string_view name = "ValueOption";
    static constexpr auto fields = std::tuple{
        field("label", &model::ValueOption::label),
        field("values", &model::ValueOption::values),
    };
};

template <>
struct Schema<model::Condition> {
    static constexpr std::string_view name = "Condition";
    static constexpr auto fields = std::tuple{
        field("variable", &model::Condition::variable),
        field("comparator", &model::Condition::comparator),
        field("value", &model::Condition::value),
    };
};

// The two stat effects share one field table.
template <class Effect>
struct StatEffectBody {
    static constexpr bool variant_body = true;
    static constexpr auto fields = std::tuple{
        field("variable", &Effect::variable),
        field("value", &Effect::value),
    };
};
template <>
struct Schema<model::stat_effect::Set> : StatEffectBody<model::stat_effect::Set> {
    static constexpr std::string_view name = "StatEffect::Set";
};
template <>
struct Schema<model::stat_effect::Add> : StatEffectBody<model::stat_effect::Add> {
    static constexpr std::string_view name = "StatEffect::Add";
};

template <>
struct Schema<model::StatEffect> {
    static constexpr std::string_view name = "StatEffect";
    static constexpr auto variants = std::tuple{
        struct_variant<model::stat_effect::Set>("Set"),
        struct_variant<model::stat_effect::Add>("Add"),
    };
};

}  // namespace sorvel::json
