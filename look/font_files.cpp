// The font files' bytes, linked into read-only data by the build (cmake/embed.cmake).
#include "look/font_files.hpp"

#include "core/text/linked_bytes.hpp"

extern "C" {
// Each pair of symbols marks where one embedded file starts and ends. They are declared as arrays
// so that the bare name gives the address, and C linkage keeps the names unmangled, so they must
// match the build's symbols exactly.
extern const char sorvel_inter_font[];
extern const char sorvel_inter_font_end[];
extern const char sorvel_japanese_font[];
extern const char sorvel_japanese_font_end[];
extern const char sorvel_arabic_font[];
extern const char sorvel_arabic_font_end[];
}

namespace sorvel::studio_ui {

std::string_view inter_font_file() {
    return text::linked_bytes(sorvel_inter_font, sorvel_inter_font_end);
}

std::string_view japanese_font_file() {
    return text::linked_bytes(sorvel_japanese_font, sorvel_japanese_font_end);
}

std::string_view arabic_font_file() {
    return text::linked_bytes(sorvel_arabic_font, sorvel_arabic_font_end);
}

}  // namespace sorvel::studio_ui
