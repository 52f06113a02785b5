// Messages of the record and enumeration readers.
#include "core/json/schema.hpp"

namespace sorvel::json::detail {

std::string missing_field(std::string_view key) {
    return "missing field `" + std::string(key) + "`";
}

std::string duplicate_field(std::string_view key) {
    return "duplicate field `" + std::string(key) + "`";
}

// Only a count of exactly 1 takes the singular; 0 gives " with 0 elements".
std::string record_length_text(std::string expecting, std::size_t count) {
    return expecting + " with " + std::to_string(count) + (count == 1 ? " element" : " elements");
}

namespace {

// "expected `a`", "expected `a` or `b`", or "expected one of `a`, `b`, `c`"; `none` for no
// names.
std::string expected_names(const std::string_view* names, std::size_t count,
                           std::string_view none) {
    // `none` replaces the whole phrase, so the callers' text still ends in a full clause after its
    // comma.
    if (count == 0) return std::string(none);
    std::string text = "expected ";
    if (count >= 3) text += "one of ";
    for (std::size_t i = 0; i < count; ++i) {
        // The separator goes before each name but the first. Two names are joined by " or " alone;
        // with three or more, commas are used throughout, with no "or" before the last, because
        // "one of" already says it.
        if (i > 0) text += count == 2 ? " or " : ", ";
        text += '`';
        text += names[i];
        text += '`';
    }
    return text;
}

}  // namespace

// For the name x and the names a and b this gives "unknown variant `x`, expected `a` or `b`". The
// name is inserted as it is, without escaping.
std::string unknown_variant(std::string_view name, const std::string_view* names,
                            std::size_t count) {
    return "unknown variant `" + std::string(name) + "`, " +
           expected_names(names, count, "there are no variants");
}

std::string unknown_field(std::string_view key, const std::string_view* names, std::size_t count) {
    return "unknown field `" + std::string(key) + "`, " +
           expected_names(names, count, "there are no fields");
}

}  // namespace sorvel::json::detail
