// Paths broken into lines after their separators, measured by a stand-in that counts bytes.
#include <gtest/gtest.h>

#include "kit/text.hpp"

namespace sorvel::studio_ui {
namespace {

TEST(BreakPath, BreaksAfterSeparatorsWhereTheNextPartWouldNotFit) {
    const auto bytes = [](std::string_view text) { return static_cast<float>(text.size()); };
    const struct {
        std::string_view path;
        float width;
        std::string_view lines;
    } cases[] = {
        {"/home/ana/Sorvel Projects/imported", 40, "/home/ana/Sorvel Projects/imported"},
        {"/home/ana/Sorvel Projects/imported", 30, "/home/ana/Sorvel Projects/\nimported"},
        // Only separators break: the toolkit wraps a name at its spaces.
        {"/home/ana/Sorvel Projects/imported", 12, "/home/ana/\nSorvel Projects/\nimported"},
        // A name wider than a line keeps its line; the toolkit's wrapping takes it from there.
        {"/a/averyveryverylongname/b", 8, "/a/\naveryveryverylongname/\nb"},
        {"C:\\Users\\ana\\Sorvel Projects", 14, "C:\\Users\\ana\\\nSorvel Projects"},
        {"/", 0, "/"},
        {"", 10, ""},
        {"no separators at all", 5, "no separators at all"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(break_path(c.path, c.width, bytes), c.lines) << c.path << " at " << c.width;
    }
}

}  // namespace
}  // namespace sorvel::studio_ui
