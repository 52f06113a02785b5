// The colours and size of the accent button, apart from drawing it.
#pragma once

#include "look/palette.hpp"

namespace sorvel::studio_ui {

// Dark label colour of a primary button whose accent is too light for white.
inline constexpr Rgba dark_label{0x0f, 0x14, 0x1c};

// Space beside the label: 24.5 points of icon area before it (the label starts at 31), 11 after.
inline constexpr float accent_button_extra_width = 42;
inline constexpr float accent_button_min_height = 32;

enum class ButtonState : std::uint8_t { idle, hovered, pressed, disabled };

// White when its contrast with the accent is at least 4.5, else the dark label colour (also when
// the ratio is not a number).
Rgba primary_label_colour(Rgba accent);

// The fill painted over a button of base fill `base` in the state: disabled 0.3 base + 0.7
// panel, pressed 0.8 base + 0.2 background, hovered 0.9 base + 0.1 text, idle the base.
Rgba painted_fill(Rgba base, const ThemePalette& palette, ButtonState state);

// A colour at half strength: half transparent, as the label and icon of a disabled button.
Rgba half_strength(Rgba colour);

}  // namespace sorvel::studio_ui
