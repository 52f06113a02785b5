// Base64 decoding over a 256-entry table.
#include "worker/base64.hpp"

#include <array>
#include <cstdint>

namespace sorvel::worker {

namespace {

// Digit values run from 0 to 63, so this mark can never be mistaken for one.
constexpr std::uint8_t not_in_alphabet = 0xFF;

// Inverts the alphabet at compile time: a character's position is its value, so 'A' gives 0 and
// '/' gives 63. '=' keeps the mark, which is how padding in the wrong place gets refused.
constexpr std::array<std::uint8_t, 256> alphabet_values() {
    std::array<std::uint8_t, 256> values{};
    values.fill(not_in_alphabet);
    constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        values[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
    }
    return values;
}
constexpr auto values = alphabet_values();

constexpr std::string_view invalid_length = "Invalid length for a Base-64 char array or string.";
constexpr std::string_view invalid_character =
    "The input is not a valid Base-64 string as it contains a non-base 64 character, more than "
    "two padding characters, or an illegal character among the padding characters.";

}  // namespace

std::expected<std::string, std::string> decode_base64(std::string_view encoded) {
    std::string text;
    text.reserve(encoded.size());
    for (const char c : encoded) {
        // Whitespace goes first, because the length check, the padding count and the grouping
        // below all rely on positions in `text`.
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') text += c;
    }
    if (text.size() % 4 != 0) return std::unexpected(std::string(invalid_length));
    std::size_t padding = 0;
    // A text that is not empty has at least 4 characters here, so looking at the last but one
    // stays in range.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t at = 0; at < text.size(); at += 4) {
        const bool last = at + 4 == text.size();
        const std::size_t digits = last ? 4 - padding : 4;
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            std::uint8_t value = 0;
            if (k < digits) {
                // The cast keeps a byte above 0x7F from becoming a negative index where char is
                // signed.
                value = values[static_cast<unsigned char>(text[at + k])];
                if (value == not_in_alphabet)
                    return std::unexpected(std::string(invalid_character));
            }
            // Padding adds six zero bits, so the shifts below suit every group. "TQ==" has the
            // digits 19 and 16, and its top byte is 19 * 4 + 1 = 77, 'M'.
            group = group << 6 | value;
        }
        bytes += static_cast<char>(group >> 16);
        if (digits > 2) bytes += static_cast<char>(group >> 8 & 0xFF);
        if (digits > 3) bytes += static_cast<char>(group & 0xFF);
    }
    return bytes;
}

}  // namespace sorvel::worker
