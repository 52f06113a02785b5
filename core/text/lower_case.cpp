// The full Unicode lower-case mapping over the generated table.
#include "core/text/lower_case.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/text/unicode.hpp"
#include "core/text/utf8.hpp"
#include "lower_case_table.inc"

namespace sorvel::text {

namespace {

// Maps first, first + stride, ... last to code + delta.
struct LowerRun {
    char32_t first;
    char32_t last;
    std::uint8_t stride;
    std::int32_t delta;
};
constexpr LowerRun lower_runs[] = {SORVEL_LOWER_CASE_RUNS};

// A lower-case form of more than one code point.
struct LowerMultiple {
    char32_t code;
    std::array<char32_t, 3> lower;
};
constexpr LowerMultiple lower_multiples[] = {SORVEL_LOWER_CASE_MULTIPLES};

static_assert(std::ranges::is_sorted(lower_runs, {}, &LowerRun::first));

}  // namespace

int lower_case_code_point(char32_t c, char32_t* out) {
    for (const LowerMultiple& multiple : lower_multiples) {
        if (multiple.code != c) continue;
        int count = 0;
        for (const char32_t lower : multiple.lower) {
            if (lower != 0) out[count++] = lower;
        }
        return count;
    }
    // The last run that begins at or before c.
    const auto after = std::ranges::upper_bound(lower_runs, c, {}, &LowerRun::first);
    out[0] = c;
    if (after == std::ranges::begin(lower_runs)) return 1;
    const LowerRun& run = *(after - 1);
    if (c <= run.last && (c - run.first) % run.stride == 0) {
        out[0] = static_cast<char32_t>(static_cast<std::int32_t>(c) + run.delta);
    }
    return 1;
}

std::string to_lower_case(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + 32 : byte);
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
        std::array<char32_t, 3> lower{};
        const int count = lower_case_code_point(c, lower.data());
        if (count == 1 && lower[0] == c) {
            out.append(text.substr(start, i - start));
            continue;
        }
        for (int k = 0; k < count; ++k) append_utf8(out, lower[static_cast<std::size_t>(k)]);
    }
    return out;
}

}  // namespace sorvel::text
