// Shortest round-trip float digits (via std::to_chars) and the message layout of 64-bit floats.
#include "core/json/number_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace sorvel::json {
namespace {

template <class Float>
ShortestDigits digits_of(Float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t mark = text.find('e');
    ShortestDigits out;
    for (const char c : text.substr(0, mark)) {
        if (c != '.') out.digits.push_back(c);
    }
    out.exponent = std::atoi(std::string(text.substr(mark + 1)).c_str());
    return out;
}

// Writes the text of a magnitude that is exactly m / 10^k, with m below 10^6 and k from 0 to 6,
// as f32_text lays it out, and gives the end; nullptr (nothing written) for any other magnitude.
// Such a decimal has at most six digits and its exponent is from -6 to 5, so it is laid out plain.
// It is also the shortest that reads back: decimals of at most six digits are at least a
// millionth of the value apart, wider than the 2^-23 of it within which a float reads back.
char* short_decimal_text(float magnitude, char* p) {
    constexpr std::uint32_t units[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    const double exact = magnitude;
    for (int k = 0; k <= 6; ++k) {
        // Exact: 24 significant bits times 2^k and a power of five of at most 14 bits.
        const double scaled = exact * units[k];
        if (scaled >= 1e6) return nullptr;
        const auto m = static_cast<std::uint32_t>(scaled);
        if (m != scaled) continue;
        // The first k that fits leaves no trailing zero in the fraction.
        p = std::to_chars(p, p + 7, m / units[k]).ptr;
        *p++ = '.';
        if (k == 0) {
            *p++ = '0';
            return p;
        }
        std::uint32_t fraction = m % units[k];
        for (int i = k - 1; i >= 0; --i) {
            p[i] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        return p + k;
    }
    return nullptr;
}

}  // namespace

ShortestDigits shortest_digits(double value) {
    return digits_of(value);
}
ShortestDigits shortest_digits(float value) {
    return digits_of(value);
}

std::string message_float_text(double value) {
    std::string out = std::signbit(value) ? "-" : "";
    if (value == 0) return out + "0.0";
    const double magnitude = std::fabs(value);
    const ShortestDigits d = shortest_digits(value);
    const auto count = static_cast<int>(d.digits.size());
    if (magnitude >= 1e-5 && magnitude < 1e16) {
        if (d.exponent >= 0) {
            const int integer_digits = d.exponent + 1;
            if (count <= integer_digits) {
                out += d.digits +
                       std::string(static_cast<std::size_t>(integer_digits - count), '0') + ".0";
            } else {
                out += d.digits.substr(0, static_cast<std::size_t>(integer_digits)) + "." +
                       d.digits.substr(static_cast<std::size_t>(integer_digits));
            }
        } else {
            out += "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
        }
        return out;
    }
    out += d.digits.substr(0, 1);
    if (count > 1) {
        out += '.';
        out.append(d.digits, 1);
    }
    out += d.exponent < 0 ? "e-" : "e+";
    out += std::to_string(std::abs(d.exponent));
    return out;
}

std::size_t f32_text(float value, char* out) {
    char* p = out;
    if (std::signbit(value)) *p++ = '-';
    if (value == 0) {
        std::memcpy(p, "0.0", 3);
        return static_cast<std::size_t>(p + 3 - out);
    }
    if (const char* end = short_decimal_text(std::fabs(value), p))
        return static_cast<std::size_t>(end - out);
    // Shortest scientific text of the magnitude: "d[.ddd]e(+|-)XX".
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific);
    char digits[9];
    int count = 0;
    const char* c = buffer;
    for (; *c != 'e'; ++c) {
        if (*c != '.') digits[count++] = *c;
    }
    int exponent = 0;
    std::from_chars(c + (c[1] == '+' ? 2 : 1), result.ptr, exponent);
    auto put = [&p](const char* from, int n) {
        std::memcpy(p, from, static_cast<std::size_t>(n));
        p += n;
    };
    if (exponent >= 0 && exponent <= 12) {
        const int integer_digits = exponent + 1;
        if (count > integer_digits) {
            put(digits, integer_digits);
            *p++ = '.';
            put(digits + integer_digits, count - integer_digits);
        } else {
            put(digits, count);
            std::memset(p, '0', static_cast<std::size_t>(integer_digits - count));
            p += integer_digits - count;
            put(".0", 2);
        }
    } else if (exponent < 0 && exponent >= -6) {
        put("0.", 2);
        std::memset(p, '0', static_cast<std::size_t>(-exponent - 1));
        p += -exponent - 1;
        put(digits, count);
    } else {
        *p++ = digits[0];
        if (count > 1) {
            *p++ = '.';
            put(digits + 1, count - 1);
        }
        *p++ = 'e';
        *p++ = exponent < 0 ? '-' : '+';
        p = std::to_chars(p, out + max_f32_text, std::abs(exponent)).ptr;
    }
    return static_cast<std::size_t>(p - out);
}

}  // namespace sorvel::json
