// The JSON reader's and writer's byte-scanning kernels, each in two forms that give the same
// results: SSE2 (sixteen bytes at a time; thirty-two with AVX2 where the processor has it) and
// plain C++. The plain form is compiled where the compiler targets no SSE2 and wherever
// SORVEL_PLAIN_READER is defined (the CMake option of that name), so that it is built and tested.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && !defined(SORVEL_PLAIN_READER)
#define SORVEL_READER_SSE2 1
#include <emmintrin.h>
// AVX2 code is compiled for its own functions only and run where the processor has it.
#include <immintrin.h>
#endif

namespace sorvel::json::kernels {

#if defined(SORVEL_READER_SSE2)
namespace detail {
// special_mask16() of sixteen bytes in a register.
template <bool StopAtHigh>
[[gnu::always_inline]] inline unsigned special_lanes(__m128i chunk) {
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
}  // namespace detail
#endif

// The 16 bytes from `p`: bit k is set when byte k is a quote, a backslash or a control byte below
// 0x20, or, when `StopAtHigh`, a byte of 0x80 and above.
template <bool StopAtHigh>
[[gnu::always_inline]] inline unsigned special_mask16(const char* p) {
#if defined(SORVEL_READER_SSE2)
    return detail::special_lanes<StopAtHigh>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
#else
    unsigned mask = 0;
    for (unsigned k = 0; k < 16; ++k) {
        const auto c = static_cast<unsigned char>(p[k]);
        if (c < 0x20 || c == '"' || c == '\\' || (StopAtHigh && c >= 0x80)) mask |= 1u << k;
    }
    return mask;
#endif
}

// The 32 bytes from `p`: bit k is set when byte k is a space.
[[gnu::always_inline]] inline std::uint32_t space_mask32(const char* p) {
#if defined(SORVEL_READER_SSE2)
    const auto spaces_in = [p](std::size_t k) {
        return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k)), _mm_set1_epi8(' '))));
    };
    return spaces_in(0) | spaces_in(16) << 16;
#else
    std::uint32_t mask = 0;
    for (unsigned k = 0; k < 32; ++k) {
        if (p[k] == ' ') mask |= std::uint32_t{1} << k;
    }
    return mask;
#endif
}

// The 32 bytes from `a` and from `b`: bit k is set when their bytes k are equal.
[[gnu::always_inline]] inline std::uint32_t equal_mask32(const char* a, const char* b) {
#if defined(SORVEL_READER_SSE2)
    const auto equal = [a, b](std::size_t k) {
        return static_cast<std::uint32_t>(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k)),
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k)))));
    };
    return equal(0) | equal(16) << 16;
#else
    std::uint32_t mask = 0;
    for (unsigned k = 0; k < 32; ++k) {
        if (a[k] == b[k]) mask |= std::uint32_t{1} << k;
    }
    return mask;
#endif
}

// Index of the first byte at or after `i` (or `size`) that is a quote, a backslash or a control
// byte below 0x20, or, when `StopAtHigh`, a byte of 0x80 and above.
template <bool StopAtHigh>
std::size_t plain_run_end(const char* data, std::size_t i, std::size_t size) {
#if defined(SORVEL_READER_SSE2)
    while (i + 16 <= size) {
        if (const unsigned mask = special_mask16<StopAtHigh>(data + i); mask != 0) {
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
// bytes (with SSE2 in overlapping pieces of fixed size rather than one byte at a time).
inline bool copy_if_plain(const char* from, std::size_t size, char* to) {
#if defined(SORVEL_READER_SSE2)
    if (size >= 16) {
        unsigned found = 0;
        for (std::size_t i = 0;; i += 16) {
            // The last piece ends at the last byte, overlapping the one before it.
            const std::size_t at = i + 16 <= size ? i : size - 16;
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), chunk);
            found |= detail::special_lanes<false>(chunk);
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
    return detail::special_lanes<false>(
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

namespace detail {

// blank_run_end() sixteen bytes at a time, then byte by byte.
inline std::size_t blank_run_end_narrow(const char* data, std::size_t i, std::size_t size) {
#if defined(SORVEL_READER_SSE2)
    while (i + 16 <= size) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i blank =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(' ')),
                                      _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\n'))),
                         _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\t')),
                                      _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\r'))));
        if (const auto other = ~static_cast<unsigned>(_mm_movemask_epi8(blank)) & 0xFFFFu;
            other != 0) {
            return i + static_cast<std::size_t>(std::countr_zero(other));
        }
        i += 16;
    }
#endif
    for (; i < size; ++i) {
        const char c = data[i];
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r') break;
    }
    return i;
}

#if defined(SORVEL_READER_SSE2)
// The same, thirty-two bytes at a time: a line break and the indentation of up to fifteen levels
// in one step. Whitespace bytes are told by their low four bits (0, 9, A, D), each looked up in a
// table that holds the one whitespace byte with those bits and 0xFF (no byte below 0x80) for the
// other bits; a byte of 0x80 or above looks up 0.
[[gnu::target("avx2")]] inline std::size_t blank_run_end_avx2(const char* data, std::size_t i,
                                                              std::size_t size) {
    constexpr char none = static_cast<char>(0xFF);
    const __m256i table =
        _mm256_setr_epi8(' ', none, none, none, none, none, none, none, none, '\t', '\n', none,
                         none, '\r', none, none, ' ', none, none, none, none, none, none, none,
                         none, '\t', '\n', none, none, '\r', none, none);
    while (i + 32 <= size) {
        const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
        const __m256i blank = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, chunk), chunk);
        if (const auto other = ~static_cast<std::uint32_t>(_mm256_movemask_epi8(blank));
            other != 0) {
            return i + static_cast<std::size_t>(std::countr_zero(other));
        }
        i += 32;
    }
    return blank_run_end_narrow(data, i, size);
}

inline bool have_avx2() {
    static const bool present = __builtin_cpu_supports("avx2");
    return present;
}
#endif

}  // namespace detail

// Index of the first byte at or after `i` (or `size`) that is not whitespace (space, tab, line
// feed, carriage return).
inline std::size_t blank_run_end(const char* data, std::size_t i, std::size_t size) {
#if defined(SORVEL_READER_SSE2)
    if (detail::have_avx2()) return detail::blank_run_end_avx2(data, i, size);
#endif
    return detail::blank_run_end_narrow(data, i, size);
}

}  // namespace sorvel::json::kernels
