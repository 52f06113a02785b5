// A JSON object whose member names are looked up without regard to ASCII case, the way the
// delivery script's property lookups work: the request, the signed envelope and the unpacked
// version record are read this way.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "core/json/schema.hpp"

namespace sorvel::worker {

class LooseObject;

// A member's value: a scalar, an object or an array. The objects of a top-level object's members
// are kept (an object member's own object, an array member's elements that are objects, in
// order); deeper values and other array elements are only read over.
struct LooseValue {
    enum class Kind : std::uint8_t { null, boolean, number, text, object, array };
    Kind kind = Kind::null;
    std::string text;
    json::Number number;
    std::vector<LooseObject> objects;
};

class LooseObject {
public:
    // The value of the member named `key` in any letter case; none when there is no such member.
    const LooseValue* find(std::string_view key) const;
    // The member's text; none when it is missing, null or not a string.
    std::optional<std::string> text(std::string_view key) const;
    // Whether the member is the integer 1 (not 1.0, not the text "1").
    bool is_one(std::string_view key) const;
    // The member's value when it is a JSON integer from 0 to 2^64 - 1; none otherwise.
    std::optional<std::uint64_t> unsigned_integer(std::string_view key) const;
    // The objects a member holds, as the script's @(...) lists them: an object member's own
    // object, an array member's elements that are objects; none for anything else.
    const std::vector<LooseObject>& objects(std::string_view key) const;

    std::vector<std::pair<std::string, LooseValue>> members;
};

// Reads one JSON object and nothing after it but whitespace. Two names that differ only in ASCII
// case are a "duplicate field" error. Errors are the reader's message " at line L column C".
[[nodiscard]] std::expected<LooseObject, std::string> parse_loose_object(std::string_view text);

// Reads one JSON value of any kind, and nothing after it but whitespace: an object gives its
// members, any other value an object without members, since the script's property lookups
// find nothing on it (a signed envelope or a version record that is an array, a number or null
// then fails the checks of its members). Errors as parse_loose_object's.
[[nodiscard]] std::expected<LooseObject, std::string> parse_loose_members(std::string_view text);

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);

// Fills a described record whose members are all texts or optional texts from the object: a
// missing or null member keeps its default; any other kind of value is an "invalid type" error.
template <json::RecordType T>
[[nodiscard]] std::expected<T, std::string> loose_record(const LooseObject& object) {
    T record{};
    std::string failure;
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    const LooseValue* value = object.find(field.key);
                    if (!value || value->kind == LooseValue::Kind::null || !failure.empty()) return;
                    if (value->kind != LooseValue::Kind::text) {
                        failure =
                            "invalid type for `" + std::string(field.key) + "`, expected a string";
                        return;
                    }
                    record.*(field.member) = value->text;
                }(),
                ...);
        },
        json::Schema<T>::fields);
    if (!failure.empty()) return std::unexpected(failure);
    return record;
}

}  // namespace sorvel::worker
