// The three font files compiled into the program: their bytes, referenced where they lie.
#pragma once

#include <string_view>

namespace sorvel::studio_ui {

// Inter Regular (the user-interface face).
std::string_view inter_font_file();
// Noto Sans CJK Regular, a font collection whose face 0 is the Japanese one.
std::string_view japanese_font_file();
// Noto Sans Arabic Regular.
std::string_view arabic_font_file();

}  // namespace sorvel::studio_ui
