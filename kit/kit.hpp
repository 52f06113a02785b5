// The studio widget kit: the navigation button, the accent button and the caption, drawn from
// the active palette at the moment they are drawn.
#pragma once

#include <string_view>

#include "kit/widgets.hpp"
#include "look/icons.hpp"
#include "ui/context.hpp"

namespace sorvel::studio_ui {

// Fixed sizes of the kit, in points.
inline constexpr float kit_icon_side = 15;
inline constexpr float navigation_button_height = 30;
inline constexpr float kit_label_points = 13;
inline constexpr float accent_button_corner_radius = 7;
inline constexpr float caption_points = 11;

// A full-width, 30-point navigation entry with an icon and a label; only a selected entry shows
// a background (the selection fill and outline), also while hovered or pressed.
Response show_icon_button(ui::Context& context, StudioIcon icon, std::string_view label,
                          bool selected);

// A button with an icon and a label, filled with the accent (primary) or the surface; its fill
// follows the state and it is disabled inside a disabled scope.
Response show_accent_button(ui::Context& context, StudioIcon icon, std::string_view label,
                            bool primary);
// The width show_accent_button gives a button with `label`.
float accent_button_width(ui::Context& context, std::string_view label);

// A small muted label: 11 points in `muted`, wrapping.
void show_caption(ui::Context& context, std::string_view text);

}  // namespace sorvel::studio_ui
