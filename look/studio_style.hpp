// The studio's look computed from a theme's palette: every colour of each widget state, the
// selection, window and menu settings, text sizes and spacing, as plain numbers. Mapping them
// onto the toolkit's style is a separate step (imgui_style.hpp).
#pragma once

#include <optional>

#include "look/palette.hpp"

namespace sorvel::studio_ui {

struct Vec2f {
    float x = 0;
    float y = 0;
    friend bool operator==(const Vec2f&, const Vec2f&) = default;
};

struct Stroke {
    float width = 0;
    Rgba colour;
    friend bool operator==(const Stroke&, const Stroke&) = default;
};

// How widgets of one interaction state look. An empty field keeps the toolkit's stock value.
struct WidgetLook {
    Rgba fill;
    std::optional<Rgba> weak_fill;
    std::optional<Stroke> outline;
    Stroke foreground;  // text and icons
    std::optional<float> corner_radius;
    friend bool operator==(const WidgetLook&, const WidgetLook&) = default;
};

struct StudioVisuals {
    bool light_base = false;  // start from the toolkit's stock light palette, else its dark one
    Rgba text;                // override colour of all text
    Rgba weak_text;           // secondary text
    WidgetLook noninteractive;
    WidgetLook inactive;
    WidgetLook hovered;
    WidgetLook pressed;
    WidgetLook open;  // an open menu or combo box
    Rgba selection_fill;
    Stroke selection_outline;
    Rgba hyperlink;
    Rgba faint_background;    // striped rows and the like
    Rgba extreme_background;  // text-field and scroll-area backgrounds
    Rgba window_fill;
    Stroke window_outline;
    float window_corner_radius = 0;
    float menu_corner_radius = 0;
    Rgba panel_fill;
    friend bool operator==(const StudioVisuals&, const StudioVisuals&) = default;
};

// Font sizes in points; all in the proportional family except `monospace`.
struct TextSizes {
    float body = 14;
    float button = 13;
    float small = 11.5f;
    float heading = 19;
    float monospace = 13;
    friend bool operator==(const TextSizes&, const TextSizes&) = default;
};

struct Spacing {
    Vec2f item_gap{8, 8};
    Vec2f button_padding{12, 7};
    float min_interactive_height = 30;
    float window_margin = 16;  // on every side
    float indent = 18;
    friend bool operator==(const Spacing&, const Spacing&) = default;
};

struct StudioStyle {
    StudioVisuals visuals;
    TextSizes text_sizes;
    Spacing spacing;
    friend bool operator==(const StudioStyle&, const StudioStyle&) = default;
};

// The five mixes of accent into the surface (and of border with accent).
Rgba selection_fill(const ThemePalette& palette);
Rgba hover_fill(const ThemePalette& palette);
Rgba hover_weak_fill(const ThemePalette& palette);
Rgba pressed_fill(const ThemePalette& palette);
Rgba hover_outline(const ThemePalette& palette);

// True when the background's contrast against black exceeds 7 (its luminance is above 0.3).
bool takes_light_base(Rgba background);

// The whole look of the palette, with the regular spacing.
StudioStyle compute_studio_style(const ThemePalette& palette);

// The compact density: gap 8 by 6, button padding 10 by 5, minimum height 26; nothing else.
void make_compact(Spacing& spacing);

}  // namespace sorvel::studio_ui
