// The full Unicode lower-case mapping over the generated table.
#include "core/text/lower_case.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/text/case_runs.hpp"
#include "core/text/unicode.hpp"
#include "core/text/utf8.hpp"
#include "lower_case_table.inc"

namespace sorvel::text {

namespace {

constexpr CaseRun lower_runs[] = {SORVEL_LOWER_CASE_RUNS};

// A lower-case form of more than one code point.
struct LowerMultiple {
    char32_t code;
    std::array<char32_t, 3> lower;
};
constexpr LowerMultiple lower_multiples[] = {SORVEL_LOWER_CASE_MULTIPLES};

static_assert(std::ranges::is_sorted(lower_runs, {}, &CaseRun::first));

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
    out[0] = map_by_runs(lower_runs, c);
    return 1;
}

std::string to_lower_case(std::string_view text) {
    return map_code_points(
        text, [](unsigned char byte) { return byte >= 'A' && byte <= 'Z' ? byte + 32 : byte; },
        [](char32_t c, std::string& out) {
            std::array<char32_t, 3> lower{};
            const int count = lower_case_code_point(c, lower.data());
            for (int k = 0; k < count; ++k) append_utf8(out, lower[static_cast<std::size_t>(k)]);
        });
}

}  // namespace sorvel::text
