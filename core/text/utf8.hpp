// The well-formedness rule of UTF-8 sequences, shared by the JSON reader and the path display,
// and the encoding of one code point.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sorvel::text {

// Length of the well-formed UTF-8 sequence at `p` (lead byte 0x80 or above), or the negated length
// of its maximal ill-formed prefix (at least 1), so that a decoder that replaces each ill-formed
// prefix with U+FFFD follows the Unicode standard's practice.
inline int utf8_sequence(const unsigned char* p, std::size_t available) {
    const unsigned lead = p[0];
    int length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return -1;
    }
    for (int k = 1; k < length; ++k) {
        if (static_cast<std::size_t>(k) >= available) return -k;
        const unsigned byte = p[k];
        const bool fits = k == 1 ? (byte >= low && byte <= high) : (byte >= 0x80 && byte <= 0xBF);
        if (!fits) return -k;
    }
    return length;
}

// True when every byte of `text` belongs to a well-formed UTF-8 sequence.
inline bool is_valid_utf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        const int length = utf8_sequence(bytes + i, text.size() - i);
        if (length < 0) return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// Appends the UTF-8 encoding of the code point `c` (at most U+10FFFF) to `out`.
inline void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace sorvel::text
