// ThemePalette: the eight colours of a theme, opaque, as every drawing routine reads them.
#pragma once

#include "studio/ui/colour.hpp"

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

// The palette of the built-in "Midnight" theme: what drawing uses before any theme is applied.
inline constexpr ThemePalette midnight_palette{
    .background = {0x0d, 0x0f, 0x19},
    .panel = {0x15, 0x18, 0x25},
    .surface = {0x1f, 0x23, 0x34},
    .border = {0x35, 0x3c, 0x52},
    .text = {0xec, 0xf0, 0xfa},
    .muted = {0xa4, 0xaf, 0xc6},
    .accent = {0xa1, 0x8f, 0xff},
    .success = {0x64, 0xd8, 0xb3},
};

}  // namespace sorvel::studio_ui
