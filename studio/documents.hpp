// Reading and writing a whole studio document: the core's document rules, with the studio's
// path rule on writing.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "core/json/document.hpp"
#include "studio/path_codec.hpp"

namespace sorvel::studio {

// One T from `bytes`, followed only by whitespace; the error is the reader's message with
// " at line L column C".
template <json::RecordType T>
[[nodiscard]] std::expected<T, std::string> read_document(std::string_view bytes) {
    return json::parse_document<T>(bytes);
}

// The text of `value` in `layout`, with no line break after the last bracket; fails with
// "path contains invalid UTF-8 characters" when a path of the record is not valid UTF-8.
template <json::RecordType T>
[[nodiscard]] std::expected<std::string, std::string> write_document(const T& value,
                                                                     json::Layout layout) {
    if (!paths_are_utf8(value)) return std::unexpected(std::string(invalid_path_message));
    return json::write_document(value, layout);
}

}  // namespace sorvel::studio
