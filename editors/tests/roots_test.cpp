// Root comparison: the Windows grammar on every platform, the POSIX rule on POSIX.
#include <gtest/gtest.h>

#include <string>

#include "editors/roots.hpp"

namespace sorvel::editors {
namespace {

// Checks root comparison on pairs of path texts, without creating any folder. The Windows grammar
// is called directly, so its table runs on every platform, while compare_roots is tested under the
// rule of the platform being built for. Each row holds two paths and whether they count as the
// same root.
struct RootCase {
    std::string a;
    std::string b;
    bool same;
};

TEST(SameWindowsRoot, ComponentsPrefixesAndCase) {
    // Inner and trailing `.` parts and repeated separators drop out, so `C:\\Projects\.\A\.`
    // equals `C:\Projects\A`. A leading `.` and every `..` stay, and only the drive letter ignores
    // case. The kind of prefix counts too: `C:A` is relative to the drive's current folder, unlike
    // `C:\A`, and a `\\?\` path never equals its plain form.
    const RootCase cases[] = {
        {"C:\\Projects\\A", "C:\\Projects\\A", true},
        {"C:\\Projects\\A", "c:\\Projects\\A", true},
        {"C:\\Projects\\A", "C:/Projects/A/", true},
        {"C:\\Projects\\A", "C:\\\\Projects\\.\\A\\.", true},
        {"C:\\Projects\\x\\..\\A", "C:\\Projects\\A", false},
        {"C:\\Projects\\A\\..", "C:\\Projects", false},
        {"C:\\projects\\a", "C:\\Projects\\A", false},
        {"C:\\A", "D:\\A", false},
        {"C:A", "C:\\A", false},
        {"C:", "C:\\", false},
        {"C:.\\A", "C:A", false},
        {"\\\\?\\C:\\Projects\\A", "C:\\Projects\\A", false},
        {"\\\\?\\c:\\Projects\\A", "\\\\?\\C:\\Projects\\A", true},
        {"\\\\?\\C:\\Projects\\A", "\\\\?\\C:\\Projects\\\\A\\", true},
        // After `\\?\` only `\` separates, as the system reads such a path verbatim.
        {"\\\\?\\C:\\Projects\\A", "\\\\?\\C:\\Projects/A", false},
        {"\\\\?\\C:\\Projects\\A", "\\\\?\\C:/Projects\\A", false},
        {"//?/C:/Projects/A", "//?/C:\\Projects\\A", true},
        {"\\\\?\\C:", "\\\\?\\C:\\", true},
        {"\\\\?\\C:\\A", "\\\\?\\D:\\A", false},
        {"\\\\?\\Volume{1}\\A", "\\\\?\\volume{1}\\A", false},
        {"\\\\?\\UNC\\server\\share\\A", "\\\\?\\UNC\\server\\share\\A\\", true},
        {"\\\\?\\UNC\\server\\share\\A", "\\\\server\\share\\A", false},
        {"\\\\?\\UNC\\server\\share\\A", "\\\\?\\UNC\\SERVER\\share\\A", false},
        {"\\\\server\\share\\A", "//server/share/A", true},
        {"\\\\server\\share", "\\\\server\\share\\", true},
        {"\\\\server\\share\\A", "\\\\SERVER\\share\\A", false},
        {"\\\\server\\share\\A", "\\\\server\\other\\A", false},
        {"\\\\.\\pipe\\x", "\\\\.\\pipe\\x\\", true},
        {"\\\\.\\pipe\\x", "\\\\?\\pipe\\x", false},
        {"/a/b", "\\a\\b", true},
        {"/a/b", "a/b", false},
        {"a/./b", "a/b", true},
        {"a//b/", "a\\b", true},
        {"./a", "a", false},
        {"./a", ".\\a\\.", true},
        {".", "", false},
        {"a\\b", "a b", false},
    };
    for (const RootCase& c : cases) {
        EXPECT_EQ(same_windows_root(c.a, c.b), c.same) << c.a << " | " << c.b;
        // The swapped call catches a comparison that depends on which path comes first.
        EXPECT_EQ(same_windows_root(c.b, c.a), c.same) << c.b << " | " << c.a;
    }
}

TEST(CompareRoots, RuleOfThisPlatform) {
#ifdef _WIN32
    EXPECT_TRUE(compare_roots("\\\\?\\C:\\p\\a", "\\\\?\\c:\\p\\a\\"));
    EXPECT_TRUE(compare_roots("C:\\p\\a\\b", "C:/p/a/b"));
#else
    // `/p/x/../a` keeps its `..` because x may be a symbolic link, and then the path need not lead
    // to `/p/a`. `C:` is an ordinary name here, so its case counts like that of any other part.
    const RootCase cases[] = {
        {"/p/a", "/p/a/", true},
        {"/p/a", "//p//a", true},
        {"/p/./a", "/p/a", true},
        {"/p/x/../a", "/p/a", false},
        {"/P/a", "/p/a", false},
        // A backslash is a byte of a name: these are two folders, not one.
        {"/p/a\\b", "/p/a/b", false},
        {"C:/a", "c:/a", false},
        {"./a", "a", false},
        {"/a", "a", false},
    };
    for (const RootCase& c : cases) {
        EXPECT_EQ(compare_roots(c.a, c.b), c.same) << c.a << " | " << c.b;
    }
#endif
}

}  // namespace
}  // namespace sorvel::editors
