// Messages of the record and enumeration readers.
#include "core/json/schema.hpp"

namespace sorvel::json::detail {

std::string missing_field(std::string_view key) {
    return "missing field `" + std::string(key) + "`";
}

std::string duplicate_field(std::string_view key) {
    return "duplicate field `" + std::string(key) + "`";
}

std::string record_length_text(std::string expecting, std::size_t count) {
    return expecting + " with " + std::to_string(count) + (count == 1 ? " element" : " elements");
}

std::string unknown_variant(std::string_view name, const std::string_view* names,
                            std::size_t count) {
    std::string text = "unknown variant `" + std::string(name) + "`, expected ";
    if (count >= 3) text += "one of ";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) text += count == 2 ? " or " : ", ";
        text += '`';
        text += names[i];
        text += '`';
    }
    return text;
}

}  // namespace sorvel::json::detail
