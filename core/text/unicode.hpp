// Unicode helpers over UTF-8 text: white space, trimming and character counts.
#pragma once

#include <cstddef>
#include <string_view>

namespace sorvel::text {

// True for the code points of the Unicode White_Space property: U+0009 to U+000D, space, U+0085,
// U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F and U+3000.
bool is_white_space(char32_t c);

// Decodes the code point that starts at `i` of UTF-8 text and moves `i` past it. A malformed or
// overlong sequence yields U+FFFD and moves one byte.
char32_t decode_code_point(std::string_view text, std::size_t& i);

// Decodes the code point that ends at `end` (above 0) of UTF-8 text and moves `end` to its start.
// When the bytes before `end` do not end a well-formed sequence, yields U+FFFD and moves one byte
// back.
char32_t decode_code_point_before(std::string_view text, std::size_t& end);

// The text without its leading and trailing white space. The text is expected to be UTF-8; a
// malformed byte is never white space, so trimming stops at it.
std::string_view trim_white_space(std::string_view text);

// True when the text is empty after trimming.
bool is_blank(std::string_view text);

// True when any code point of the text is white space.
bool contains_white_space(std::string_view text);

// The number of characters (Unicode scalar values) of UTF-8 text. Every byte that is not a
// continuation byte counts as one, so each malformed byte of invalid text counts as a character.
std::size_t count_characters(std::string_view text);

}  // namespace sorvel::text
