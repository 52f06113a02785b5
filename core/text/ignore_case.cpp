// The ordinal ignore-case key over the generated simple upper-case table.
#include "core/text/ignore_case.hpp"

#include "core/text/case_runs.hpp"
#include "upper_case_table.inc"

namespace sorvel::text {

namespace {

constexpr CaseRun upper_runs[] = {SORVEL_UPPER_CASE_RUNS};
// The binary search in map_by_runs relies on this order; an unsorted table would silently leave
// letters unmapped.
static_assert(std::ranges::is_sorted(upper_runs, {}, &CaseRun::first));

constexpr char32_t dotless_i = 0x131;
constexpr char32_t long_s = 0x17F;

}  // namespace

char32_t simple_upper_case(char32_t c) {
    return map_by_runs(upper_runs, c);
}

std::string ordinal_ignore_case_key(std::string_view text) {
    return map_code_points(
        text, [](unsigned char byte) { return byte >= 'a' && byte <= 'z' ? byte - 32 : byte; },
        [](char32_t c, std::size_t, std::size_t, std::string& key) {
            append_utf8(key, c == dotless_i || c == long_s ? c : simple_upper_case(c));
        });
}

}  // namespace sorvel::text
