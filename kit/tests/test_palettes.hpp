// The built-in themes' palettes, for the tests.
#pragma once

#include "look/palette.hpp"
#include "studio/theme.hpp"

namespace sorvel::studio_ui::test {

// Gives tests the built-in themes by position: 0 is midnight, 1 warm dark and 2 light, so
// reordering the presets changes what these return. The index must exist.
inline ThemePalette preset_palette(std::size_t index) {
    return palette_of(studio::theme_presets()[index]);
}
inline const studio::Theme& midnight_theme() {
    return studio::theme_presets()[0];
}
inline const studio::Theme& warm_dark_theme() {
    return studio::theme_presets()[1];
}
inline const studio::Theme& light_theme() {
    return studio::theme_presets()[2];
}

}  // namespace sorvel::studio_ui::test
