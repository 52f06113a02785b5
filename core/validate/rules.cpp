// The rules that every project check shares: identifiers, safe relative paths, story text, stage
// rectangles and number ranges.
#include "core/validate/rules.hpp"

#include <algorithm>

#include "core/text/unicode.hpp"

namespace sorvel::validate {

bool is_safe_relative_path(std::string_view path) {
    if (path.empty() || path.find_first_of(std::string_view(":\\\0", 3)) != std::string_view::npos)
        return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string_view component =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (component.empty() || component == "." || component == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

bool is_valid_optional_text(const model::StoryValue& value) {
    const auto* text = std::get_if<model::story_value::Text>(&value);
    if (text == nullptr) return true;
    // A character is at least one byte: a text of at most 1024 bytes needs no count.
    return text->text.find('\0') == std::string::npos &&
           (text->text.size() <= 1024 || text::count_characters(text->text) <= 1024);
}

std::string ascii_lower(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

bool is_valid_stage_rect(const std::array<float, 4>& rect) {
    const auto [x, y, width, height] = rect;
    if (!std::ranges::all_of(rect, [](float v) { return std::isfinite(v); })) return false;
    const float right = x + width;
    const float bottom = y + height;
    return x >= 0.0f && y >= 0.0f && width > 0.0f && height > 0.0f && right <= 1.001f &&
           bottom <= 1.001f;
}

}  // namespace sorvel::validate
