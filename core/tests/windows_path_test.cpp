// The Windows path grammar, on every platform: prefixes, the root separator, components and the
// verbatim rule after `\\?\`.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/platform/windows_path.hpp"

namespace sorvel::platform {
namespace {

using Kind = WindowsPrefixKind;

// `next` fills the component and returns false at the end, so the loop needs no step of its own.
// The results are views, so the text behind the path must outlive them.
std::vector<std::string_view> components_of(const WindowsPath& path, bool keep_leading_dot) {
    std::vector<std::string_view> found;
    WindowsComponents components(path, keep_leading_dot);
    for (std::string_view component; components.next(component);) found.push_back(component);
    return found;
}

TEST(WindowsPath, PrefixesRootsAndComponents) {
    struct Case {
        std::string_view path;
        Kind kind;
        // `first` and `second` are the parts inside the prefix: server and share for a network
        // path, or the drive. The drive's form depends on the kind: "C" for a plain disk but "C:"
        // for a verbatim one.
        std::string_view prefix, first, second;
        // `verbatim` is separate from the kind: "//?/C:/a/b" is a verbatim disk by kind but not
        // verbatim, so its forward slashes still separate. `root_separator` tells whether a
        // separator follows the prefix, which sets C:\a apart from the drive-relative "C:a".
        bool verbatim, root_separator;
        std::vector<std::string_view> components;
    };
    // Empty components and "." are dropped, even in verbatim paths, while ".." is kept and not
    // resolved. When the share is empty, the prefix takes in the separator after the server and
    // the next one is the root separator. With three leading separators there is no server, hence
    // no prefix. In a verbatim path "/" is an ordinary character, so "C:/a" after the marker is
    // one long name and not a drive. A digit is no drive letter, which makes "1:a" a plain
    // component.
    const Case cases[] = {
        {R"(C:\a\b)", Kind::disk, "C:", "C", "", false, true, {"a", "b"}},
        {"c:/a//b/", Kind::disk, "c:", "c", "", false, true, {"a", "b"}},
        {"C:a", Kind::disk, "C:", "C", "", false, false, {"a"}},
        {"C:", Kind::disk, "C:", "C", "", false, false, {}},
        {"1:a", Kind::none, "", "", "", false, false, {"1:a"}},
        {R"(\\server\share\a)",
         Kind::unc,
         R"(\\server\share)",
         "server",
         "share",
         false,
         true,
         {"a"}},
        {"//server/share/a", Kind::unc, "//server/share", "server", "share", false, true, {"a"}},
        {R"(\\server\share)", Kind::unc, R"(\\server\share)", "server", "share", false, false, {}},
        {R"(\\server)", Kind::unc, R"(\\server)", "server", "", false, false, {}},
        {R"(\\server\\a)", Kind::unc, R"(\\server\)", "server", "", false, true, {"a"}},
        {R"(\\\a)", Kind::none, "", "", "", false, true, {"a"}},
        {R"(\\?\C:\a\b)", Kind::verbatim_disk, R"(\\?\C:)", "C:", "", true, true, {"a", "b"}},
        {R"(\\?\C:)", Kind::verbatim_disk, R"(\\?\C:)", "C:", "", true, false, {}},
        // After `\\?\` only `\` separates: the system takes the rest as it is written.
        {R"(\\?\C:\a/b)", Kind::verbatim_disk, R"(\\?\C:)", "C:", "", true, true, {"a/b"}},
        {R"(\\?\C:/a)", Kind::verbatim, R"(\\?\C:/a)", "C:/a", "", true, false, {}},
        {R"(\\?\C:\a\\.\b\)", Kind::verbatim_disk, R"(\\?\C:)", "C:", "", true, true, {"a", "b"}},
        {R"(\\?\C:\a\..\b)",
         Kind::verbatim_disk,
         R"(\\?\C:)",
         "C:",
         "",
         true,
         true,
         {"a", "..", "b"}},
        {R"(\\?\C:x\a)", Kind::verbatim, R"(\\?\C:x)", "C:x", "", true, true, {"a"}},
        {R"(\\?\Volume{1}\a)",
         Kind::verbatim,
         R"(\\?\Volume{1})",
         "Volume{1}",
         "",
         true,
         true,
         {"a"}},
        {R"(\\?\UNC\server\share\a)",
         Kind::verbatim_unc,
         R"(\\?\UNC\server\share)",
         "server",
         "share",
         true,
         true,
         {"a"}},
        {R"(\\?\UNC\server/x\share)",
         Kind::verbatim_unc,
         R"(\\?\UNC\server/x\share)",
         "server/x",
         "share",
         true,
         false,
         {}},
        {R"(\\?\)", Kind::verbatim, R"(\\?\)", "", "", true, false, {}},
        // Other spellings of the extended-length form are read as the system normalises them.
        {"//?/C:/a/b", Kind::verbatim_disk, "//?/C:", "C:", "", false, true, {"a", "b"}},
        {R"(\\.\pipe\x)", Kind::device, R"(\\.\pipe)", "pipe", "", false, true, {"x"}},
        {"//./pipe/x/", Kind::device, "//./pipe", "pipe", "", false, true, {"x"}},
        {R"(\a\.\b)", Kind::none, "", "", "", false, true, {"a", "b"}},
        {"a/../b", Kind::none, "", "", "", false, false, {"a", "..", "b"}},
        {"", Kind::none, "", "", "", false, false, {}},
    };
    // The fields are compared one by one, each with the path printed, so a failure shows which
    // part of the parse went wrong.
    for (const Case& c : cases) {
        const WindowsPath parsed = parse_windows_path(c.path);
        EXPECT_EQ(parsed.kind, c.kind) << c.path;
        EXPECT_EQ(parsed.prefix, c.prefix) << c.path;
        EXPECT_EQ(parsed.first, c.first) << c.path;
        EXPECT_EQ(parsed.second, c.second) << c.path;
        EXPECT_EQ(parsed.verbatim, c.verbatim) << c.path;
        EXPECT_EQ(parsed.root_separator, c.root_separator) << c.path;
        EXPECT_EQ(components_of(parsed, false), c.components) << c.path;
    }
}

TEST(WindowsPath, LeadingDotKeptOnlyWhenAsked) {
    struct Case {
        std::string_view path;
        bool keep_leading_dot;
        std::vector<std::string_view> components;
    };
    // Just the very first component can be kept as ".". In ".//." the first dot stays and the last
    // is dropped, and "a/./b/." loses both of its dots. After a drive without a root separator, as
    // in "C:.", the dot still counts as leading.
    const Case cases[] = {
        {"./a", true, {".", "a"}}, {"./a", false, {"a"}},          {"a/./b/.", true, {"a", "b"}},
        {".//.", true, {"."}},     {R"(C:.\a)", true, {".", "a"}}, {R"(C:.\a)", false, {"a"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(components_of(parse_windows_path(c.path), c.keep_leading_dot), c.components)
            << c.path << " keep " << c.keep_leading_dot;
    }
}

TEST(WindowsPath, SamePrefix) {
    struct Case {
        std::string_view a, b;
        bool same;
    };
    // The kinds must match, so a plain and a verbatim drive differ even for the same letter. Drive
    // letters compare without regard to case, but server and volume names do not. The parsed parts
    // are compared rather than the raw prefix, so the two slash styles of one share are equal. Two
    // paths without a prefix count as the same.
    const Case cases[] = {
        {"C:", "c:", true},
        {"C:", "D:", false},
        {R"(\\?\C:)", R"(\\?\c:)", true},
        {R"(\\?\C:)", "C:", false},
        {R"(\\?\Volume{1})", R"(\\?\volume{1})", false},
        {R"(\\server\share)", "//server/share", true},
        {R"(\\server\share)", R"(\\SERVER\share)", false},
        {R"(\\server\share)", R"(\\server\other)", false},
        {R"(\\?\UNC\server\share)", R"(\\server\share)", false},
        {R"(\\.\pipe)", R"(\\?\pipe)", false},
        {"", "", true},
        {"", "C:", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(same_windows_prefix(parse_windows_path(c.a), parse_windows_path(c.b)), c.same)
            << c.a << " | " << c.b;
        // The swapped call checks that the comparison gives the same answer in both directions.
        EXPECT_EQ(same_windows_prefix(parse_windows_path(c.b), parse_windows_path(c.a)), c.same)
            << c.b << " | " << c.a;
    }
}

}  // namespace
}  // namespace sorvel::platform
