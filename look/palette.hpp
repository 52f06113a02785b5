// ThemePalette: the eight colours of a theme, opaque, as every drawing routine reads them.
#pragma once

#include "look/colour.hpp"
#include "studio/theme.hpp"

namespace sorvel::studio_ui {

struct ThemePalette {
    Rgba background;
    Rgba panel;
    Rgba surface;
    Rgba border;
    Rgba text;
    Rgba muted;
    Rgba accent;
    Rgba success;
    friend bool operator==(const ThemePalette&, const ThemePalette&) = default;
};

// The theme's eight colours with alpha 255.
ThemePalette palette_of(const studio::Theme& theme);

// The palette of the built-in "Midnight" theme: what drawing uses before any theme is applied.
const ThemePalette& midnight_palette();

}  // namespace sorvel::studio_ui
