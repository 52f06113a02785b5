// The font files are linked in whole, at their full size, and start as font files do.
#include <gtest/gtest.h>

#include "look/font_files.hpp"

namespace sorvel::studio_ui {
namespace {

TEST(FontFiles, LinkedWhole) {
    struct Case {
        const char* name;
        std::string_view bytes;
        std::size_t size;
        std::string_view magic;
    };
    const Case cases[] = {
        {"Inter", inter_font_file(), SORVEL_INTER_FONT_SIZE, "OTTO"},
        {"Japanese", japanese_font_file(), SORVEL_JAPANESE_FONT_SIZE, "ttcf"},
        {"Arabic", arabic_font_file(), SORVEL_ARABIC_FONT_SIZE, std::string_view("\0\1\0\0", 4)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.bytes.size(), c.size) << c.name;
        EXPECT_EQ(c.bytes.substr(0, 4), c.magic) << c.name;
    }
}

}  // namespace
}  // namespace sorvel::studio_ui
