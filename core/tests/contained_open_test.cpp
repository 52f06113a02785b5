// Opening a file inside a folder: links that stay inside are followed, any way out is refused,
// and a name swapped for a link while it is opened never yields the file outside. On POSIX the
// walk used where the kernel has no openat2 is held to the same cases.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#ifndef _WIN32
#include "core/platform/posix/internal.hpp"
#include "core/tests/entry_swapper.hpp"
#endif

#include "core/platform/contained.hpp"
#include "testing/base/platform_expect.hpp"
#include "testing/base/scratch_folder.hpp"

namespace sorvel::test {
namespace {

using platform::ContainedFile;
using platform::OsResult;
using OpenWithin = std::function<OsResult<ContainedFile>(std::string_view, std::string_view)>;

// What an open gave: "<path below the scratch folder>=<first bytes>", "folder <path>",
// "outside", or "error <text>".
std::string outcome(const ScratchFolder& scratch, OsResult<ContainedFile> opened) {
    if (!opened) {
        if (opened.error().kind == platform::ErrorKind::outside) return "outside";
        return "error " + opened.error().text;
    }
    const std::string base = canonical_form(scratch.path());
    const std::string where = opened->path.starts_with(base)
                                  ? std::string("~").append(opened->path, base.size())
                                  : opened->path;
    const auto info = platform::metadata(opened->file);
    if (info && info->kind == platform::FileKind::folder) return "folder " + where;
    char bytes[16] = {};
    const auto count = opened->file.read(bytes);
    return where + "=" + std::string(bytes, count ? *count : 0);
}

// The ways of opening under test: the platform's, and on POSIX the walk on its own.
std::vector<std::pair<std::string, OpenWithin>> ways() {
    std::vector<std::pair<std::string, OpenWithin>> result{{"open_within", platform::open_within}};
#ifndef _WIN32
    result.emplace_back("walk", platform::posix::open_within_by_walk);
#endif
    return result;
}

TEST(OpenWithin, FollowsLinksInsideAndRefusesEveryWayOut) {
    ScratchFolder scratch;
    scratch.write("p/a/b.txt", "inside");
    scratch.write("outside.txt", "secret");
    const std::string root = canonical_form(scratch.path("p"));
    struct Link {
        std::string_view name;  // below p
        std::string target;
        bool folder;
    };
    const Link links[] = {
        {"file-link", "a/b.txt", false},
        {"folder-link", "a", true},
        {"absolute-link", scratch.path("p/a/b.txt"), false},
        {"a/via-parent", "../a/b.txt", false},
        {"self", ".", true},
        {"escape", "../outside.txt", false},
        {"absolute-escape", scratch.path("outside.txt"), false},
        {"up", "..", true},
        {"dangling", "a/none.txt", false},
        {"loop-1", "loop-2", false},
        {"loop-2", "loop-1", false},
    };
    bool linked = true;
    for (const auto& link : links) {
        linked = linked &&
                 make_link(link.target, scratch.path("p/" + std::string(link.name)), link.folder);
    }
    const std::string not_found = system_text("No such file or directory (os error 2)", 2);
    const std::string b = std::string("~").append(native("/p/a/b.txt")) + "=inside";
    // Cases without links first: they run where links cannot be made too.
    const std::pair<std::string_view, std::string> cases[] = {
        {"a/b.txt", b},
        {"a", "folder ~" + native("/p/a")},
        {"a/none.txt", "error " + not_found},
        {"a/b.txt/c", "error " + system_text("Not a directory (os error 20)", 3)},
        {"file-link", b},
        {"folder-link/b.txt", b},
        {"absolute-link", b},
        {"a/via-parent", b},
        {"self/self/a/b.txt", b},
        {"escape", "outside"},
        {"absolute-escape", "outside"},
        {"up/outside.txt", "outside"},
        {"self/up/p/a/b.txt", "outside"},
        {"dangling", "error " + not_found},
        {"loop-1", "error " + system_text("Too many levels of symbolic links (os error 40)", 1921)},
    };
    const std::size_t without_links = 4;
    for (const auto& [name, open] : ways()) {
        for (std::size_t i = 0; i < (linked ? std::size(cases) : without_links); ++i) {
            const auto& [relative, expected] = cases[i];
            EXPECT_EQ(outcome(scratch, open(root, relative)), expected) << name << ": " << relative;
        }
    }
    if (!linked) GTEST_SKIP() << "this system cannot make links here: cases with links skipped";
}

#ifndef _WIN32
// A `.` after a name in a link's target asks for a folder there: after a file it fails, as the
// kernel fails it, rather than opening the file.
TEST(OpenWithin, DotAfterANameInALinkAsksForAFolder) {
    ScratchFolder scratch;
    scratch.write("p/a/b.txt", "inside");
    const std::string root = canonical_form(scratch.path("p"));
    ASSERT_TRUE(make_link("a/b.txt/.", scratch.path("p/file-dot"), false));
    ASSERT_TRUE(make_link("a/.", scratch.path("p/folder-dot"), true));
    for (const auto& [name, open] : ways()) {
        EXPECT_EQ(outcome(scratch, open(root, "file-dot")), "error Not a directory (os error 20)")
            << name;
        EXPECT_EQ(outcome(scratch, open(root, "folder-dot")), "folder ~/p/a") << name;
    }
}

// The name is swapped between a regular file and a link to a file outside while it is opened:
// every open gives the file inside or refuses, never the file outside.
TEST(OpenWithin, NameSwappedForALinkNeverYieldsTheFileOutside) {
    ScratchFolder scratch;
    scratch.write("p/story/main.sorvel", "inside");
    scratch.write("outside.txt", "secret");
    ASSERT_TRUE(make_file_link(scratch.path("outside.txt"), scratch.path("p/story/other")));
    const std::string root = scratch.path("p");
    const EntrySwapper swapper(scratch.path("p/story/main.sorvel"), scratch.path("p/story/other"));
    for (const auto& [name, open] : ways()) {
        int inside = 0;
        for (int i = 0; i < 2000; ++i) {
            const std::string got = outcome(scratch, open(root, "story/main.sorvel"));
            if (got == "outside") continue;
            // The exchange may rename the file inside after it was opened.
            ASSERT_TRUE(got.ends_with("=inside")) << name << ", open " << i << ": " << got;
            ++inside;
        }
        EXPECT_GT(inside, 0) << name;
    }
}
#endif

}  // namespace
}  // namespace sorvel::test
