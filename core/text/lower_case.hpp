// The full Unicode lower-case mapping of UTF-8 text, from a table generated at build time.
#pragma once

#include <string>
#include <string_view>

namespace sorvel::text {

// The lower-case form of a code point without regard to its neighbours into `out` (at most three
// code points); returns how many. A code point without a lower-case mapping is its own lower case;
// the capital sigma gives the small sigma.
int lower_case_code_point(char32_t c, char32_t* out);

// The full lower-case mapping of every code point of the text (U+0130 becomes "i" and U+0307),
// with the one condition that depends on the neighbours: a capital sigma that follows a cased
// letter and is not followed by one (case-ignorable characters such as combining marks, the
// apostrophe and the full stop between them allowed) ends a word and becomes the final sigma ς;
// every other capital sigma becomes σ. Bytes that are not well-formed UTF-8 are kept as they are.
std::string to_lower_case(std::string_view text);

}  // namespace sorvel::text
