// The font files' bytes, linked into read-only data by the build (cmake/embed_binary.cmake).
#include "studio/ui/font_files.hpp"

#include <cstddef>
#include <cstdint>

extern "C" {
extern const char sorvel_inter_font[];
extern const char sorvel_inter_font_end[];
extern const char sorvel_japanese_font[];
extern const char sorvel_japanese_font_end[];
extern const char sorvel_arabic_font[];
extern const char sorvel_arabic_font_end[];
extern const char sorvel_replacement_font[];
extern const char sorvel_replacement_font_end[];
}

namespace sorvel::studio_ui {
namespace {

// The bytes between two symbols of the linked data (two objects to the compiler, so their
// addresses are compared as numbers).
std::string_view linked_bytes(const char* begin, const char* end) {
    const auto size =
        reinterpret_cast<std::uintptr_t>(end) - reinterpret_cast<std::uintptr_t>(begin);
    return {begin, static_cast<std::size_t>(size)};
}

}  // namespace

std::string_view inter_font_file() {
    return linked_bytes(sorvel_inter_font, sorvel_inter_font_end);
}

std::string_view japanese_font_file() {
    return linked_bytes(sorvel_japanese_font, sorvel_japanese_font_end);
}

std::string_view arabic_font_file() {
    return linked_bytes(sorvel_arabic_font, sorvel_arabic_font_end);
}

std::string_view replacement_font_file() {
    return linked_bytes(sorvel_replacement_font, sorvel_replacement_font_end);
}

}  // namespace sorvel::studio_ui
