// Finding the end of a run of string bytes that need no special handling, sixteen bytes at a time
// where SSE2 is available.
#pragma once

#include <bit>
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sorvel::json::detail {

// Index of the first byte at or after `i` (or `size`) that is a quote, a backslash or a control
// byte below 0x20, or, when `StopAtHigh`, a byte of 0x80 and above.
template <bool StopAtHigh>
std::size_t plain_run_end(const char* data, std::size_t i, std::size_t size) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    while (i + 16 <= size) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        __m128i low;
        if constexpr (StopAtHigh) {
            // A signed compare flags both the control bytes and the bytes of 0x80 and above.
            low = _mm_cmplt_epi8(chunk, _mm_set1_epi8(' '));
        } else {
            low = _mm_cmpeq_epi8(_mm_min_epu8(chunk, _mm_set1_epi8(0x1F)), chunk);
        }
        const __m128i special = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(chunk, quote), _mm_cmpeq_epi8(chunk, backslash)), low);
        if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(special)); mask != 0) {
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

}  // namespace sorvel::json::detail
