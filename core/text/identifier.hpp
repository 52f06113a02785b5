// Identifiers: the names of story values, screens, sprites and every other record that is
// referred to by name; what both the validator and the text interpolation recognise.
#pragma once

#include <cstddef>
#include <string_view>

namespace sorvel::text {

// The longest identifier, in bytes.
inline constexpr std::size_t max_identifier_bytes = 96;

// True for the bytes an identifier may hold.
constexpr bool is_identifier_byte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

// 1 to 96 bytes, each an ASCII letter, an ASCII digit, `_` or `-`.
constexpr bool is_identifier(std::string_view text) {
    if (text.empty() || text.size() > max_identifier_bytes) return false;
    for (const char c : text) {
        if (!is_identifier_byte(c)) return false;
    }
    return true;
}

}  // namespace sorvel::text
