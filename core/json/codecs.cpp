// The out-of-line parts of the value codecs: the range and length messages.
#include "core/json/codecs.hpp"

namespace sorvel::json {

namespace detail {

std::string invalid_value(const Number& number, std::string_view kind) {
    return "invalid value: " + found_integer(number) + ", expected " + std::string(kind);
}

std::string invalid_length(std::size_t index, std::string_view expecting) {
    return "invalid length " + std::to_string(index) + ", expected " + std::string(expecting);
}

}  // namespace detail
}  // namespace sorvel::json
