// Decimal text of floats: the shortest digits that read back as the same value.
#pragma once

#include <cstddef>
#include <string>

namespace sorvel::json {

// Shortest round-trip digits of a 64-bit float as written in reading messages: plain with at least
// one digit after the point when 1e-5 <= |x| < 1e16 (and for zero), otherwise scientific with a
// signed exponent ("1e+16", "2.5e-7").
std::string message_float_text(double value);

// The shortest round-trip decimal digits of a finite float and the exponent of the first digit:
// value = 0.d1d2... x 10^(exponent + 1), i.e. d1.d2... x 10^exponent. Sign and zero are the
// caller's.
struct ShortestDigits {
    std::string digits;
    int exponent = 0;
};
ShortestDigits shortest_digits(double value);
ShortestDigits shortest_digits(float value);

// The text of a finite 32-bit float as documents are written: "-" when the sign bit is set, then
// the shortest round-trip digits, plain when the decimal exponent of the first digit is from -6
// to 12 ("0.0", "24.0", "0.000001", "1000000000000.0"), otherwise with a signed exponent
// ("1e+13", "1e-7", "3.4028235e+38"). Writes at most `max_f32_text` bytes to `out` and gives
// their count.
inline constexpr std::size_t max_f32_text = 17;
std::size_t f32_text(float value, char* out);

}  // namespace sorvel::json
