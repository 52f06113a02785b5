// The kit's buttons: the standard button, the button that opens a menu, the navigation button
// and the accent button, drawn from the active palette at the moment they are drawn.
#pragma once

#include <string_view>

#include "look/icons.hpp"
#include "look/painter.hpp"
#include "ui/context.hpp"

namespace sorvel::studio_ui {

// What a button did in this frame.
struct Response {
    bool clicked = false;
    bool hovered = false;
    bool pressed = false;  // held down
    RectF rect;
};

// The response of the last item added, which reported `clicked`.
Response item_response(bool clicked);

// The toolkit's button with the studio's button text (13 points), padding (12 x 7, compact
// 10 x 5) and minimum height (30, compact 26); its outline follows the state: idle `border`,
// hovered or held the hovered outline.
Response show_button(ui::Context& context, std::string_view label);
// The width of a standard button with `label`: the text at the button size and the button padding
// each side (show_selectable's width; the toolkit's button rounds the text up to a whole pixel).
float button_width(ui::Context& context, std::string_view label);

// A standard button that opens a menu below it (moved left where it would pass the window's right
// edge); true while the menu is open (add its items, then call end_menu_button; an item closes it
// with ImGui::CloseCurrentPopup). While open, the button takes the look's open fill and outline.
bool begin_menu_button(ui::Context& context, std::string_view label);
void end_menu_button();

// Fixed sizes of the kit's navigation and accent buttons, in points.
inline constexpr float kit_icon_side = 15;
inline constexpr float navigation_button_height = 30;
inline constexpr float kit_label_points = 13;
inline constexpr float accent_button_corner_radius = 7;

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

}  // namespace sorvel::studio_ui
