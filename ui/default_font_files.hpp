// The font files of the toolkit's default emoji and symbol faces, compiled into the program: their
// bytes, referenced where they lie.
#pragma once

#include <string_view>

namespace sorvel::ui {

// Symbola (monochrome emoji, pictographs and many other symbols).
std::string_view emoji_font_file();
// Noto Sans Symbols 2 (arrows, shapes, dingbats and other icon symbols).
std::string_view symbol_font_file();

}  // namespace sorvel::ui
