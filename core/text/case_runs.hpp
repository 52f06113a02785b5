// Runs of a generated case table and the walk over UTF-8 text: what every case mapping shares.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/text/unicode.hpp"
#include "core/text/utf8.hpp"

namespace sorvel::text {

// Maps first, first + stride, ... last to code + delta.
struct CaseRun {
    char32_t first;
    char32_t last;
    std::uint8_t stride;
    std::int32_t delta;
};

// The code point mapped by the run that covers it, or `c` itself. `runs` are sorted by `first`
// and do not overlap.
inline char32_t map_by_runs(std::span<const CaseRun> runs, char32_t c) {
    // The last run that begins at or before c.
    const auto after = std::ranges::upper_bound(runs, c, {}, &CaseRun::first);
    if (after == runs.begin()) return c;
    const CaseRun& run = *(after - 1);
    if (c <= run.last && (c - run.first) % run.stride == 0) {
        return static_cast<char32_t>(static_cast<std::int32_t>(c) + run.delta);
    }
    return c;
}

// The text with every ASCII byte through `ascii` (a byte to a byte) and every other well-formed
// code point through `map`, which is given the code point, the bytes [start, end) it takes in
// `text` (for mappings that look at its neighbours) and the text to append its mapping to; bytes
// that are not well-formed UTF-8 are kept as they are.
template <class Ascii, class Map>
std::string map_code_points(std::string_view text, Ascii&& ascii, Map&& map) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out += static_cast<char>(ascii(byte));
            ++i;
            continue;
        }
        const int length =
            utf8_sequence(reinterpret_cast<const unsigned char*>(text.data() + i), text.size() - i);
        if (length < 0) {
            out.append(text.substr(i, static_cast<std::size_t>(-length)));
            i += static_cast<std::size_t>(-length);
            continue;
        }
        const std::size_t start = i;
        const char32_t c = decode_code_point(text, i);
        map(c, start, i, out);
    }
    return out;
}

}  // namespace sorvel::text
