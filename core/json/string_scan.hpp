// Finding the end of a run of string bytes that need no special handling, sixteen bytes at a time
// where SSE2 is available.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sorvel::json::detail {

#if defined(__SSE2__)
// Lanes of `chunk` holding a quote, a backslash or a control byte below 0x20, or, when
// `StopAtHigh`, a byte of 0x80 and above, as the bits of a mask.
template <bool StopAtHigh>
unsigned special_lanes(__m128i chunk) {
    __m128i low;
    if constexpr (StopAtHigh) {
        // A signed compare flags both the control bytes and the bytes of 0x80 and above.
        low = _mm_cmplt_epi8(chunk, _mm_set1_epi8(' '));
    } else {
        low = _mm_cmpeq_epi8(_mm_min_epu8(chunk, _mm_set1_epi8(0x1F)), chunk);
    }
    const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('"')),
                                                      _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\\'))),
                                         low);
    return static_cast<unsigned>(_mm_movemask_epi8(special));
}
#endif

// Index of the first byte at or after `i` (or `size`) that is a quote, a backslash or a control
// byte below 0x20, or, when `StopAtHigh`, a byte of 0x80 and above.
template <bool StopAtHigh>
std::size_t plain_run_end(const char* data, std::size_t i, std::size_t size) {
#if defined(__SSE2__)
    while (i + 16 <= size) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        if (const unsigned mask = special_lanes<StopAtHigh>(chunk); mask != 0) {
            return i + static_cast<std::size_t>(std::countr_zero(mask));
        }
        i += 16;
    }
#endif
    for (; i < size; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (c < 0x20 || c == '"' || c == '\\' || (StopAtHigh && c >= 0x80)) break;
    }
    return i;
}

// Copies the `size` bytes at `from` to `to` and tells whether none of them is a quote, a backslash
// or a control byte; when one is, the bytes at `to` are unspecified. Reads and writes only those
// bytes, in overlapping pieces of fixed size rather than one byte at a time.
inline bool copy_if_plain(const char* from, std::size_t size, char* to) {
#if defined(__SSE2__)
    if (size >= 16) {
        unsigned found = 0;
        for (std::size_t i = 0;; i += 16) {
            // The last piece ends at the last byte, overlapping the one before it.
            const std::size_t at = i + 16 <= size ? i : size - 16;
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), chunk);
            found |= special_lanes<false>(chunk);
            if (at + 16 == size) break;
        }
        return found == 0;
    }
    // Shorter texts as two overlapping words, checked together with spaces in the unused lanes.
    std::uint64_t first = 0x2020202020202020;
    std::uint64_t last = 0x2020202020202020;
    if (size >= 8) {
        std::memcpy(&first, from, 8);
        std::memcpy(&last, from + size - 8, 8);
        std::memcpy(to, &first, 8);
        std::memcpy(to + size - 8, &last, 8);
    } else if (size >= 4) {
        std::uint32_t a;
        std::uint32_t b;
        std::memcpy(&a, from, 4);
        std::memcpy(&b, from + size - 4, 4);
        std::memcpy(to, &a, 4);
        std::memcpy(to + size - 4, &b, 4);
        first = (first & ~std::uint64_t{0xFFFFFFFF}) | a;
        last = (last & ~std::uint64_t{0xFFFFFFFF}) | b;
    } else if (size > 0) {
        // Bytes 0, size / 2 and size - 1 cover every byte of a text of 1 to 3 bytes.
        const auto a = static_cast<unsigned char>(from[0]);
        const auto b = static_cast<unsigned char>(from[size / 2]);
        const auto c = static_cast<unsigned char>(from[size - 1]);
        to[0] = static_cast<char>(a);
        to[size / 2] = static_cast<char>(b);
        to[size - 1] = static_cast<char>(c);
        first = (first & ~std::uint64_t{0xFFFFFF}) | a | (b << 8) | (std::uint64_t{c} << 16);
    }
    return special_lanes<false>(
               _mm_set_epi64x(static_cast<long long>(last), static_cast<long long>(first))) == 0;
#else
    for (std::size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(from[i]);
        if (c < 0x20 || c == '"' || c == '\\') return false;
        to[i] = from[i];
    }
    return true;
#endif
}

}  // namespace sorvel::json::detail
