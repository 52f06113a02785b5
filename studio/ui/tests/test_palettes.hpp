// Palettes the tests use besides Midnight's.
#pragma once

#include "studio/ui/palette.hpp"

namespace sorvel::studio_ui::test {

// The built-in "Light" theme's colours.
inline constexpr ThemePalette light_palette{
    .background = {0xe7, 0xea, 0xf0},
    .panel = {0xf7, 0xf8, 0xfb},
    .surface = {0xff, 0xff, 0xff},
    .border = {0xd3, 0xd9, 0xe3},
    .text = {0x22, 0x2b, 0x3b},
    .muted = {0x59, 0x68, 0x7d},
    .accent = {0x2a, 0x62, 0xc8},
    .success = {0x1f, 0x79, 0x4f},
};

}  // namespace sorvel::studio_ui::test
