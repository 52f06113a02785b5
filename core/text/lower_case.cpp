// The full Unicode lower-case mapping over the generated table.
#include "core/text/lower_case.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "case_properties_table.inc"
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

// The code points first to last, both included.
struct CodePointRange {
    char32_t first;
    char32_t last;
};
constexpr CodePointRange cased[] = {SORVEL_CASED_RANGES};
constexpr CodePointRange case_ignorable[] = {SORVEL_CASE_IGNORABLE_RANGES};
static_assert(std::ranges::is_sorted(cased, {}, &CodePointRange::first));
static_assert(std::ranges::is_sorted(case_ignorable, {}, &CodePointRange::first));

bool in_ranges(std::span<const CodePointRange> ranges, char32_t c) {
    const auto after = std::ranges::upper_bound(ranges, c, {}, &CodePointRange::first);
    return after != ranges.begin() && c <= (after - 1)->last;
}

constexpr char32_t capital_sigma = 0x3A3;
constexpr char32_t small_sigma = 0x3C3;
constexpr char32_t final_sigma = 0x3C2;

// How a neighbour of a capital sigma counts: a cased letter, a character skipped over
// (case-ignorable and not cased), or one that ends the look.
enum class SigmaNeighbour { cased_letter, skipped, boundary };

SigmaNeighbour sigma_neighbour(char32_t c) {
    if (in_ranges(cased, c)) return SigmaNeighbour::cased_letter;
    return in_ranges(case_ignorable, c) ? SigmaNeighbour::skipped : SigmaNeighbour::boundary;
}

// Whether the capital sigma at bytes [start, end) of the text ends a word: a cased letter comes
// before it and none after it, case-ignorable characters between them allowed. Malformed bytes
// end the look.
bool is_final_sigma(std::string_view text, std::size_t start, std::size_t end) {
    SigmaNeighbour before = SigmaNeighbour::boundary;
    while (start > 0) {
        before = sigma_neighbour(decode_code_point_before(text, start));
        if (before != SigmaNeighbour::skipped) break;
    }
    if (before != SigmaNeighbour::cased_letter) return false;
    while (end < text.size()) {
        const SigmaNeighbour after = sigma_neighbour(decode_code_point(text, end));
        if (after != SigmaNeighbour::skipped) return after == SigmaNeighbour::boundary;
    }
    return true;
}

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
        [text](char32_t c, std::size_t start, std::size_t end, std::string& out) {
            if (c == capital_sigma) {
                append_utf8(out, is_final_sigma(text, start, end) ? final_sigma : small_sigma);
                return;
            }
            std::array<char32_t, 3> lower{};
            const int count = lower_case_code_point(c, lower.data());
            for (int k = 0; k < count; ++k) append_utf8(out, lower[static_cast<std::size_t>(k)]);
        });
}

}  // namespace sorvel::text
