// Shortest round-trip float digits (via std::to_chars) and the message layout of 64-bit floats.
#include "core/json/number_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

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
    if (count > 1) out += "." + d.digits.substr(1);
    out += d.exponent < 0 ? "e-" : "e+";
    out += std::to_string(std::abs(d.exponent));
    return out;
}

}  // namespace sorvel::json
