// The runtime text values that a game screen's Text components may use besides the declared ones.
#pragma once

#include "core/values/interpolate.hpp"

namespace sorvel::values {

// A copy of the declared values with the eight built-in runtime text values (speaker_name,
// dialogue_text, playback_mode, reading_sample, reading_status, save_mode, save_status,
// status_message) inserted, each replacing a declared value of the same name.
StoryValues build_builtin_text_values(const StoryValues& declared);

}  // namespace sorvel::values
