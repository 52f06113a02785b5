// Reading and writing a whole document: one record, then nothing but whitespace.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "core/json/schema.hpp"

namespace sorvel::json {

// Reads `text` as one T and refuses anything but whitespace after it ("trailing characters").
// The error is the reader's message with " at line L column C".
template <class T>
[[nodiscard]] std::expected<T, std::string> parse_document(std::string_view text) {
    TextReader r(text);
    T value{};
    if (!read_value(r, value)) return std::unexpected(error_text(text, r.take_error()));
    if (r.peek() != TextReader::end_of_text) {
        r.fail_at_byte("trailing characters");
        return std::unexpected(error_text(text, r.take_error()));
    }
    return value;
}

// Replaces what `out` holds with the text of `value` as one document in `layout`; no line break
// follows the last bracket. A buffer kept from an earlier call is reused without allocating.
template <class T>
void write_document(const T& value, Layout layout, std::string& out) {
    out.clear();
    TextWriter w(layout, out);
    write_value(w, value);
}

// The text of `value` as one document in `layout`, in a string of its own.
template <class T>
std::string write_document(const T& value, Layout layout) {
    std::string text;
    write_document(value, layout, text);
    return text;
}

}  // namespace sorvel::json
