// The default faces' bytes, linked into read-only data by the build (cmake/embed.cmake).
#include "ui/default_font_files.hpp"

#include "core/text/linked_bytes.hpp"

extern "C" {
extern const char sorvel_emoji_font[];
extern const char sorvel_emoji_font_end[];
extern const char sorvel_symbol_font[];
extern const char sorvel_symbol_font_end[];
}

namespace sorvel::ui {

std::string_view emoji_font_file() {
    return text::linked_bytes(sorvel_emoji_font, sorvel_emoji_font_end);
}

std::string_view symbol_font_file() {
    return text::linked_bytes(sorvel_symbol_font, sorvel_symbol_font_end);
}

}  // namespace sorvel::ui
