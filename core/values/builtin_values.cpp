// The runtime text values that a game screen's Text components may use besides the declared ones.
#include "core/values/builtin_values.hpp"

#include <array>
#include <string_view>
#include <utility>

namespace sorvel::values {
namespace {

// Name and initial text of each built-in value, in the order they are added.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> builtin_values{{
    {"speaker_name", ""},
    {"dialogue_text", ""},
    {"playback_mode", ""},
    {"reading_sample", "Your story, at your own pace."},
    {"reading_status", ""},
    {"save_mode", "Save your story"},
    {"save_status", "Choose a saved moment"},
    {"status_message", ""},
}};

}  // namespace

StoryValues build_builtin_text_values(const StoryValues& declared) {
    StoryValues values = declared;
    for (const auto& [name, text] : builtin_values)
        values.insert_or_assign(std::string(name), model::story_value::Text{std::string(text)});
    return values;
}

}  // namespace sorvel::values
