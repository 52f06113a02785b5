// Held folders: what is read, moved and removed is the folder that was opened, even after its
// name has been given to another folder or a link.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/platform/held_folder.hpp"
#include "testing/base/platform_expect.hpp"
#include "testing/base/scratch_folder.hpp"

namespace sorvel::test {
namespace {

std::string read_all(platform::File& file) {
    std::string bytes;
    char buffer[256];
    while (auto count = file.read(buffer)) {
        if (*count == 0) break;
        bytes.append(buffer, *count);
    }
    return bytes;
}

// The held folder "stage" (holding "a.txt") has been moved to "moved", and a decoy folder with
// its own "a.txt" now stands at its name.
struct SwappedStage {
    ScratchFolder scratch;
    platform::HeldFolder held;

    SwappedStage() {
        scratch.write("stage/a.txt", "unpacked");
        held = platform::hold_folder(scratch.path("stage")).value();
        std::filesystem::rename(utf8_path(scratch.path("stage")), utf8_path(scratch.path("moved")));
        scratch.write("stage/a.txt", "decoy");
    }
};

TEST(PlatformHeldFolder, OnlyAFolderIsHeld) {
    ScratchFolder scratch;
    scratch.write("file.txt", "x");
    const auto file = platform::hold_folder(scratch.path("file.txt"));
    ASSERT_FALSE(file);
    EXPECT_EQ(file.error().kind, platform::ErrorKind::not_regular);
    EXPECT_EQ(platform::hold_folder(scratch.path("missing")).error().kind,
              platform::ErrorKind::not_found);
    scratch.make_folder("real");
    if (!make_folder_link(scratch.path("real"), scratch.path("link"))) {
        GTEST_SKIP() << "this system cannot make folder links here";
    }
    const auto link = platform::hold_folder(scratch.path("link"));
    ASSERT_FALSE(link);
    EXPECT_EQ(link.error().kind, platform::ErrorKind::not_regular);
}

TEST(PlatformHeldFolder, MovesTheHeldFolderWithoutReplacing) {
    ScratchFolder scratch;
    scratch.write("stage/a.txt", "unpacked");
    scratch.make_folder("taken");
    auto held = platform::hold_folder(scratch.path("stage"));
    ASSERT_TRUE(held);
    EXPECT_FALSE(platform::move_held_folder_no_replace(*held, scratch.path("taken")));
    EXPECT_EQ(held->path(), scratch.path("stage"));
    ASSERT_TRUE(platform::move_held_folder_no_replace(*held, scratch.path("1.2.3")));
    EXPECT_EQ(held->path(), scratch.path("1.2.3"));
    EXPECT_EQ(scratch.read("1.2.3/a.txt"), "unpacked");
    EXPECT_FALSE(std::filesystem::exists(utf8_path(scratch.path("stage"))));
}

// The decoy at the folder's name is never moved into place, and the held folder stays where
// the swap put it.
TEST(PlatformHeldFolder, MoveRefusesANameThatStandsForAnotherFolder) {
    SwappedStage stage;
    const auto moved =
        platform::move_held_folder_no_replace(stage.held, stage.scratch.path("1.2.3"));
    ASSERT_FALSE(moved);
    EXPECT_EQ(moved.error().kind, platform::ErrorKind::replaced);
    EXPECT_FALSE(std::filesystem::exists(utf8_path(stage.scratch.path("1.2.3"))));
    EXPECT_EQ(stage.scratch.read("stage/a.txt"), "decoy");
    EXPECT_EQ(stage.scratch.read("moved/a.txt"), "unpacked");
}

// The file is opened through the held folder's handle: what was unpacked is read, not the
// decoy at the folder's old name.
TEST(PlatformHeldFolder, FilesAreThoseOfTheHeldFolder) {
    SwappedStage stage;
    auto opened = platform::open_regular_in(stage.held, "a.txt");
    ASSERT_TRUE(opened) << opened.error().text;
    EXPECT_EQ(read_all(opened->file), "unpacked");
    EXPECT_EQ(opened->metadata.size, 8u);
    EXPECT_EQ(platform::open_regular_in(stage.held, "missing.txt").error().kind,
              platform::ErrorKind::not_found);
    // A link in the folder is not followed, even to a file beside it.
    if (make_file_link(stage.scratch.path("moved/a.txt"), stage.scratch.path("moved/link.txt"))) {
        EXPECT_EQ(platform::open_regular_in(stage.held, "link.txt").error().kind,
                  platform::ErrorKind::not_regular);
    }
}

TEST(PlatformHeldFolder, RemovesItselfAndNothingElse) {
    ScratchFolder scratch;
    scratch.write("stage/bin/tool.exe", "x");
    scratch.write("stage/a.txt", "y");
    scratch.write("outside/keep.txt", "keep");
    const bool linked =
        make_folder_link(scratch.path("outside"), scratch.path("stage/bin/outside-link"));
    auto held = platform::hold_folder(scratch.path("stage"));
    ASSERT_TRUE(held);
    platform::remove_held_folder(std::move(*held));
    EXPECT_FALSE(std::filesystem::exists(utf8_path(scratch.path("stage"))));
    EXPECT_EQ(scratch.read("outside/keep.txt"), "keep") << "link followed: " << linked;

    // Once its name stands for another folder, the held folder is emptied where it went, and
    // the other folder stays.
    SwappedStage stage;
    platform::remove_held_folder(std::move(stage.held));
    EXPECT_EQ(stage.scratch.read("stage/a.txt"), "decoy");
    if constexpr (!on_windows) {
        EXPECT_TRUE(std::filesystem::is_empty(utf8_path(stage.scratch.path("moved"))));
    }
}

}  // namespace
}  // namespace sorvel::test
