// The rules that every project check shares: identifiers, safe relative paths, story text, stage
// rectangles and number ranges.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "core/model/story_values.hpp"
#include "core/text/identifier.hpp"

namespace sorvel::validate {

// Identifiers (core/text/identifier.hpp), which the story text's interpolation shares.
using text::is_identifier;
using text::is_identifier_byte;
using text::max_identifier_bytes;

// A non-empty `/`-separated path without NUL, `:` or `\` whose components are all non-empty and
// none `.` or `..`: it cannot leave the folder it is resolved against.
bool is_safe_relative_path(std::string_view path);

// A Bool is always valid; a Text holds at most 1024 characters (scalar values) and no NUL.
bool is_valid_optional_text(const model::StoryValue& value);

// The text with ASCII letters lowered and every other byte unchanged.
std::string ascii_lower(std::string_view text);

// Not NaN, not infinite and within [low, high], both ends included, compared in single precision.
inline bool finite_in(float value, float low, float high) {
    return std::isfinite(value) && value >= low && value <= high;
}

// Finite and not below zero; negative zero passes.
inline bool finite_not_negative(float value) {
    return std::isfinite(value) && value >= 0.0f;
}

// A scale factor: finite, greater than 0 and at most 100.
inline bool finite_scale(float value) {
    return std::isfinite(value) && value > 0.0f && value <= 100.0f;
}

// A stage rectangle (x, y, width, height as fractions of the stage): all finite, x and y not
// negative, width and height positive, and x + width and y + height (summed in single precision)
// at most 1.001.
bool is_valid_stage_rect(const std::array<float, 4>& rect);

}  // namespace sorvel::validate
