// A decoded string written as a quoted literal for "invalid type: string ..." messages.
#include <cstdint>

#include "core/json/text_reader.hpp"
#include "core/text/unicode.hpp"

namespace sorvel::json {
namespace {

// Code points written as \u{..}: controls, combining diacritical marks, and invisible format,
// separator and private-use characters.
bool is_escaped(std::uint32_t cp) {
    // The mask test ignores the lowest bit and everything above bit 15, so it matches the last two
    // code points of each plane, such as 0x1FFFE and 0x1FFFF.
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || (cp >= 0x300 && cp <= 0x36F) || cp == 0xAD ||
           (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202E) ||
           (cp >= 0x2060 && cp <= 0x206F) || cp == 0xFEFF || (cp >= 0xFFF9 && cp <= 0xFFFB) ||
           (cp >= 0xE000 && cp <= 0xF8FF) || (cp & 0xFFFE) == 0xFFFE || cp >= 0xF0000;
}

}  // namespace

std::string quoted_literal(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        // Decoding moves `i` past the code point, so `start` to `i` spans its bytes and the loop
        // advances even where a case does nothing more.
        const std::uint32_t cp = text::decode_code_point(text, i);
        switch (cp) {
            case '"':
                out += "\\\"";
                continue;
            case '\\':
                out += "\\\\";
                continue;
            case '\t':
                out += "\\t";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case 0:
                out += "\\0";
                continue;
            default:
                break;
        }
        if (!is_escaped(cp)) {
            // Copies the source bytes as they are, so nothing has to be encoded again.
            out.append(text, start, i - start);
            continue;
        }
        std::string digits;
        for (std::uint32_t rest = cp; rest != 0 || digits.empty(); rest >>= 4) {
            digits.insert(digits.begin(), hex[rest & 0xF]);
        }
        out += "\\u{" + digits + "}";
    }
    out += '"';
    return out;
}

}  // namespace sorvel::json
