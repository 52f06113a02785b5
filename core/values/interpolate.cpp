// Filling typed story values into text: placeholders `{name}` and the escapes `{{` and `}}`.
#include "core/values/interpolate.hpp"

#include <variant>

#include "core/text/identifier.hpp"

namespace sorvel::values {
namespace {

// The length of the placeholder name that starts at `start`, when a `}` closes it and the name
// is an identifier; 0 otherwise. Looks at no more than one byte past the longest identifier, since
// any other byte before the first `}` (a `{` included) already rules the placeholder out.
std::size_t placeholder_name_length(std::string_view text, std::size_t start) {
    std::size_t end = start;
    while (end < text.size() && end - start <= text::max_identifier_bytes &&
           text::is_identifier_byte(text[end]))
        ++end;
    const std::size_t length = end - start;
    const bool closed = end < text.size() && text[end] == '}';
    return closed && length >= 1 && length <= text::max_identifier_bytes ? length : 0;
}

}  // namespace

std::expected<std::string, std::string> interpolate_story_values(std::string_view text,
                                                                 const StoryValues& values) {
    if (values.empty()) return std::string(text);
    std::string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        const bool doubled = i + 1 < text.size() && text[i + 1] == c;
        if ((c == '{' || c == '}') && doubled) {
            result += c;
            i += 2;
            continue;
        }
        if (c == '{') {
            if (const std::size_t length = placeholder_name_length(text, i + 1); length > 0) {
                const std::string_view name = text.substr(i + 1, length);
                const auto found = values.find(std::string(name));
                if (found == values.end()) {
                    return std::unexpected("Unknown story value '{" + std::string(name) +
                                           "}'; declare it in Story values, or use double braces "
                                           "for literal text");
                }
                if (const auto* value = std::get_if<model::story_value::Text>(&found->second))
                    result += value->text;
                else
                    result +=
                        std::get<model::story_value::Bool>(found->second).value ? "Yes" : "No";
                i += length + 2;
                continue;
            }
        }
        result += c;
        ++i;
    }
    return result;
}

}  // namespace sorvel::values
