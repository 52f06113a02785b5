// Finding the end of a run of string bytes that need no special handling, eight bytes at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace sorvel::json::detail {

// Index of the first byte at or after `i` (or `size`) that is a quote, a backslash or a control
// byte below 0x20, or, when `StopAtHigh`, a byte of 0x80 and above.
template <bool StopAtHigh>
std::size_t plain_run_end(const char* data, std::size_t i, std::size_t size) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    while (i + 8 <= size) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        const std::uint64_t quote = word ^ (ones * '"');
        const std::uint64_t slash = word ^ (ones * '\\');
        // The high bit of a byte below 0x20, a quote or a backslash survives (the high bits of
        // `quote` and `slash` are those of `word`); a high byte keeps its own when StopAtHigh.
        std::uint64_t special = ((word - ones * 0x20) | (quote - ones) | (slash - ones)) & ~word;
        if constexpr (StopAtHigh) special |= word;
        if ((special & highs) != 0) break;
        i += 8;
    }
    for (; i < size; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (c < 0x20 || c == '"' || c == '\\' || (StopAtHigh && c >= 0x80)) break;
    }
    return i;
}

}  // namespace sorvel::json::detail
