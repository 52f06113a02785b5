// Removing a folder with everything in it, whatever the depth of the tree, with few open files
// and little stack, links removed as links and never followed.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>

#include "core/platform/files.hpp"
#include "core/platform/held_folder.hpp"
#include "testing/base/deep_tree.hpp"
#include "testing/base/platform_expect.hpp"
#include "testing/base/scarce_resources.hpp"
#include "testing/base/scratch_folder.hpp"

#ifndef _WIN32
#include "core/tests/entry_swapper.hpp"
#endif

namespace sorvel::test {
namespace {

// The two removals: a staging folder held by its handle, and a tree named by its path (a
// temporary folder, a delivery job's folder).
struct Removal {
    const char* name;
    void (*remove)(const std::string& path);
};

const Removal removals[] = {
    {"held folder",
     [](const std::string& path) {
         if (auto held = platform::hold_folder(path))
             platform::remove_held_folder(std::move(*held));
     }},
    {"tree", [](const std::string& path) { platform::remove_tree(path); }},
};

// Files at the top, in the middle and at the bottom of the chain.
DeepTreeContent files_at_several_levels(std::size_t depth) {
    DeepTreeContent content;
    content.file_levels = {1, 2, depth / 2, depth - 1, depth};
    return content;
}

#ifndef _WIN32
// (Windows has no limit on open handles to lower.)
TEST(PlatformFolderRemoval, RemovesATreeDeeperThanTheOpenFileLimit) {
    constexpr std::size_t depth = 1'000;
    for (const Removal& removal : removals) {
        ScratchFolder scratch;
        const std::string root = scratch.path("stage");
        ASSERT_TRUE(make_deep_tree(root, depth, files_at_several_levels(depth)));
        {
            const OpenFileLimit limit(64);
            ASSERT_TRUE(limit.lowered());
            removal.remove(root);
        }
        EXPECT_FALSE(scratch.exists("stage")) << removal.name;
    }
}
#endif

TEST(PlatformFolderRemoval, RemovesADeepTreeOnASmallStack) {
    // Wine resolves every Windows path anew from its start, so its deep trees are slow to make;
    // it also gives a thread more stack than asked for, so under wine this shows only that the
    // removal works on a thread of its own, and Windows itself holds it to 64 KiB.
    constexpr std::size_t depth = on_windows ? 300 : 1'000;
    for (const Removal& removal : removals) {
        ScratchFolder scratch;
        const std::string root = scratch.path("stage");
        ASSERT_TRUE(make_deep_tree(root, depth, files_at_several_levels(depth)));
        ASSERT_TRUE(run_with_stack(64 * 1024, [&] { removal.remove(root); }));
        EXPECT_FALSE(scratch.exists("stage")) << removal.name;
    }
}

TEST(PlatformFolderRemoval, LinksAtEveryDepthAreRemovedAsLinks) {
    for (const Removal& removal : removals) {
        ScratchFolder scratch;
        scratch.write("outside/keep.txt", "keep");
        scratch.write("outside/inner/deep.txt", "deep");
        scratch.write("kept.txt", "kept");
        const auto before = scratch.snapshot();
        DeepTreeContent content;
        content.file_levels = {1, 30};
        content.folder_link_levels = {1, 2, 15, 30};
        content.file_link_levels = {1, 29, 30};
        content.folder_link_target = scratch.path("outside");
        content.file_link_target = scratch.path("kept.txt");
        if (!make_deep_tree(scratch.path("stage"), 30, content)) {
            GTEST_SKIP() << "this system cannot make links here";
        }
        removal.remove(scratch.path("stage"));
        EXPECT_EQ(scratch.snapshot(), before) << removal.name;
    }
}

#ifndef _WIN32
// A folder inside the tree keeps trading places with a link to a folder outside it while the
// tree is removed: what is outside stays, whichever of the two the removal meets.
TEST(PlatformFolderRemoval, AFolderSwappedForALinkLeadsNowhereOutside) {
    for (const Removal& removal : removals) {
        for (int round = 0; round < 20; ++round) {
            ScratchFolder scratch;
            scratch.write("outside/keep.txt", "keep");
            scratch.write("outside/inner/deep.txt", "deep");
            const auto before = scratch.snapshot();
            ASSERT_TRUE(make_deep_tree(scratch.path("stage"), 4, files_at_several_levels(4)));
            scratch.write("stage/d/swapped/a/b/c/file.txt", "x");
            ASSERT_TRUE(make_folder_link(scratch.path("outside"), scratch.path("stage/d/link")));
            {
                const EntrySwapper swapper(scratch.path("stage/d/swapped"),
                                           scratch.path("stage/d/link"));
                removal.remove(scratch.path("stage"));
            }
            platform::remove_tree(scratch.path("stage"));
            EXPECT_EQ(scratch.snapshot(), before) << removal.name << ", round " << round;
        }
    }
}
#endif

}  // namespace
}  // namespace sorvel::test
