// Unicode helpers over UTF-8 text: white space, trimming and character counts.
#include "core/text/unicode.hpp"

namespace sorvel::text {
namespace {

constexpr char32_t malformed = 0xFFFD;

bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The start of the last code point of non-empty text: the nearest lead byte at most three
// continuation bytes back, or the last byte when there is none.
std::size_t last_start(std::string_view text) {
    std::size_t start = text.size() - 1;
    for (int back = 0; back < 3 && start > 0 && is_continuation(text[start]); ++back) --start;
    return is_continuation(text[start]) ? text.size() - 1 : start;
}

}  // namespace

// Decodes the code point that starts at `i` and moves `i` past it. A malformed sequence yields
// U+FFFD and moves one byte; so does an overlong form, which could otherwise pass for white space
// (C0 A0 for a space). Surrogates are not refused: none of them is white space.
char32_t decode_code_point(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        ++i;
        return malformed;
    }
    if (text.size() - i < length) {
        ++i;
        return malformed;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(text[i + k]);
        if (!is_continuation(byte)) {
            ++i;
            return malformed;
        }
        c = (c << 6) | (byte & 0x3F);
    }
    constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < shortest[length]) {
        ++i;
        return malformed;
    }
    i += length;
    return c;
}

char32_t decode_code_point_before(std::string_view text, std::size_t& end) {
    const std::size_t start = last_start(text.substr(0, end));
    std::size_t next = start;
    const char32_t c = decode_code_point(text, next);
    // The decoded code point must end exactly at `end`.
    if (next != end) {
        --end;
        return malformed;
    }
    end = start;
    return c;
}

bool is_white_space(char32_t c) {
    switch (c) {
        case 0x09:
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x20:
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

std::string_view trim_white_space(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        if (!is_white_space(decode_code_point(text, next))) break;
        begin = next;
    }
    text.remove_prefix(begin);
    while (!text.empty()) {
        std::size_t start = text.size();
        if (!is_white_space(decode_code_point_before(text, start))) break;
        text.remove_suffix(text.size() - start);
    }
    return text;
}

bool is_blank(std::string_view text) {
    return trim_white_space(text).empty();
}

bool contains_white_space(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (is_white_space(decode_code_point(text, i))) return true;
    }
    return false;
}

std::size_t count_characters(std::string_view text) {
    std::size_t count = 0;
    for (const char byte : text) count += is_continuation(static_cast<unsigned char>(byte)) ? 0 : 1;
    return count;
}

}  // namespace sorvel::text
