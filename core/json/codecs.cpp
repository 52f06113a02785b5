// The out-of-line parts of the value codecs: refused numbers, the range and length messages.
#include "core/json/codecs.hpp"

namespace sorvel::json {

namespace detail {

bool refuse_number(TextReader& r, const Number& number, std::string_view expecting) {
    if (number.kind == NumberKind::floating)
        return r.fail_at_cursor(invalid_type(found_float(number.float_value), expecting));
    return r.fail_at_cursor(invalid_value(number, expecting));
}

std::string invalid_value(const Number& number, std::string_view kind) {
    return "invalid value: " + found_integer(number) + ", expected " + std::string(kind);
}

std::string invalid_length(std::size_t index, std::string_view expecting) {
    return "invalid length " + std::to_string(index) + ", expected " + std::string(expecting);
}

}  // namespace detail
}  // namespace sorvel::json
