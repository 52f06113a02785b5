// Filling typed story values into text: placeholders `{name}` and the escapes `{{` and `}}`.
#pragma once

#include <expected>
#include <map>
#include <string>
#include <string_view>

#include "core/model/story_values.hpp"

namespace sorvel::values {

using StoryValues = std::map<std::string, model::StoryValue>;

// Replaces each placeholder `{name}` (name an identifier) by its value: a Text by its text as it
// is, a Bool by "Yes" or "No". `{{` gives `{` and `}}` gives `}`; any other brace stays as it is.
// With no values at all the text comes back unchanged. Fails with one message naming the first
// placeholder whose name has no value. Runs in time linear in the text and the output.
[[nodiscard]] std::expected<std::string, std::string> interpolate_story_values(
    std::string_view text, const StoryValues& values);

}  // namespace sorvel::values
