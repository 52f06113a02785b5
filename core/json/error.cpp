// Line and column of an error offset, computed on the error path only.
#include "core/json/error.hpp"

#include <algorithm>

namespace sorvel::json {

LineColumn line_column(std::string_view text, std::size_t offset) {
    // An offset past the end of the text counts as its end.
    const std::string_view before = text.substr(0, std::min(offset, text.size()));
    const std::size_t last_feed = before.rfind('\n');
    LineColumn at;
    at.line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    at.column = last_feed == std::string_view::npos ? before.size() : before.size() - last_feed - 1;
    return at;
}

std::string error_text(std::string_view text, const Error& error) {
    const LineColumn at = line_column(text, error.offset);
    return error.message + " at line " + std::to_string(at.line) + " column " +
           std::to_string(at.column);
}

}  // namespace sorvel::json
