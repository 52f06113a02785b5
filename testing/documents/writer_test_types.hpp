// A record whose fields are left out of the written object when default.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/json/document.hpp"
#include "testing/documents/test_types.hpp"

namespace sorvel::test {

// Fields left out when default next to fields always written.
struct Sparse {
    float reveal = 1.0F;
    std::optional<std::string> note;
    std::optional<std::string> always;
    std::vector<std::string> extras;
    std::map<std::string, Action> values;
    std::optional<Inner> inner;
    std::optional<bool> flag;
    Settings settings;
    bool operator==(const Sparse&) const = default;
};

}  // namespace sorvel::test

namespace sorvel::json {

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
