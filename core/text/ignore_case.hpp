// Names compared without regard to case the way the delivery script's .NET comparison
// (StringComparison.OrdinalIgnoreCase) compares them, so that the native worker and the script
// take and refuse the same names.
#pragma once

#include <string>
#include <string_view>

namespace sorvel::text {

// The simple upper-case mapping of a code point (one code point, from UnicodeData.txt); a code
// point without one is its own.
[[nodiscard]] char32_t simple_upper_case(char32_t c);

// The form under which two texts are equal exactly when .NET's ordinal ignore-case comparison
// finds them equal: every code point through its simple upper-case mapping, except U+0131
// (dotless i) and U+017F (long s), which .NET keeps as they are so that no letter outside ASCII
// matches an ASCII one. Nothing is folded beyond that: "ß" and "ẞ", "k" and the Kelvin sign stay
// apart. Bytes that are not well-formed UTF-8 are kept as they are.
[[nodiscard]] std::string ordinal_ignore_case_key(std::string_view text);

}  // namespace sorvel::text
