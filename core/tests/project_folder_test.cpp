// Opening a project folder: the resolved files, the order of the checks and their messages, the
// size limits, and folders reached through links.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/model/project.hpp"
#include "core/storage/project_folder.hpp"
#include "core/tests/storage_fixtures.hpp"
#include "testing/base/platform_expect.hpp"
#include "testing/base/scratch_folder.hpp"

#ifndef _WIN32
#include <sys/stat.h>

#include "core/tests/entry_swapper.hpp"
#endif

namespace sorvel::test {
namespace {

using storage::open_project;
using storage::resolve_project_file;

constexpr std::string_view story = "label start\n@finished end\n";

std::string open_error(std::string_view folder) {
    auto opened = open_project(folder);
    return opened ? std::string("(opened)") : opened.error();
}

// A project folder "p" in the scratch folder with the starter manifest and a story script.
void write_project(const ScratchFolder& scratch, std::string_view manifest = {}) {
    scratch.write("p/project.sorvel.json", manifest.empty() ? starter_manifest() : manifest);
    scratch.write("p/story/main.sorvel", story);
}

void make_sparse_file(const ScratchFolder& scratch, std::string_view relative,
                      std::uintmax_t size) {
    scratch.write(relative, "");
    std::filesystem::resize_file(scratch.path(relative), size);
}

TEST(OpenProject, OpensTheManifestAndStoryBytes) {
    ScratchFolder scratch;
    write_project(scratch);
    const std::string bytes = "label start\n\xFF\xFE not UTF-8\n";
    scratch.write("p/story/main.sorvel", bytes);
    auto opened = open_project(scratch.path("p"));
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(opened->root, canonical_form(scratch.path("p")));
    // The canonical root: on Windows in the extended-length form.
    EXPECT_EQ(opened->root.starts_with(R"(\\?\)"), on_windows) << opened->root;
    EXPECT_EQ(opened->project, *model::parse_project_json(starter_manifest()));
    EXPECT_EQ(opened->source, bytes);
    EXPECT_FALSE(opened->from_journal);
}

TEST(OpenProject, LinkAndRealPathGiveTheSameRoot) {
    ScratchFolder scratch;
    write_project(scratch);
    if (!make_folder_link(scratch.path("p"), scratch.path("link"))) {
        GTEST_SKIP() << "this system cannot make folder links here";
    }
    auto through_link = open_project(scratch.path("link"));
    ASSERT_TRUE(through_link) << through_link.error();
    EXPECT_EQ(through_link->root, canonical_form(scratch.path("p")));
    EXPECT_EQ(open_project(scratch.path("p/../link/."))->root, canonical_form(scratch.path("p")));
}

// One case per check, in the order of the checks; each failure leaves the folder as it was.
TEST(OpenProject, FailuresInCheckOrder) {
    struct Case {
        std::string_view name;
        // False when the case cannot be prepared here (a link that this system cannot make).
        bool (*prepare)(const ScratchFolder&);
        std::string message;  // "<p>" stands for the project's canonical path
    };
    const std::string not_found = system_text("No such file or directory (os error 2)", 2);
    const Case cases[] = {
        {"folder missing", [](const ScratchFolder&) { return true; }, not_found},
        {"manifest missing",
         [](const ScratchFolder& s) {
             s.write("p/story/main.sorvel", story);
             return true;
         },
         "Missing project.sorvel.json: " + not_found},
        {"manifest is a folder",
         [](const ScratchFolder& s) {
             s.make_folder("p/project.sorvel.json");
             return true;
         },
         "Path must be a file inside the project: project.sorvel.json"},
        {"manifest links outside",
         [](const ScratchFolder& s) {
             s.write("outside.json", starter_manifest());
             s.make_folder("p");
             return make_file_link(s.path("outside.json"), s.path("p/project.sorvel.json"));
         },
         "Path must be a file inside the project: project.sorvel.json"},
        {"manifest too large",
         [](const ScratchFolder& s) {
             make_sparse_file(s, "p/project.sorvel.json", 16777217);
             return true;
         },
         "<p>/project.sorvel.json exceeds the 16777216-byte limit"},
        {"manifest not JSON",
         [](const ScratchFolder& s) {
             write_project(s, "{\"format_version\"");
             return true;
         },
         "Project manifest: EOF while parsing an object at line 1 column 17"},
        {"manifest version 2 beside a valid journal",
         [](const ScratchFolder& s) {
             write_project(s, replaced(starter_manifest(), R"("format_version": 1)",
                                       R"("format_version": 2)"));
             s.write("p/.sorvel/pending-save.json", valid_journal());
             return true;
         },
         "Unsupported project version 2"},
        {"manifest invalid",
         [](const ScratchFolder& s) {
             write_project(s, invalid_manifest());
             return true;
         },
         "Project title cannot be empty\nWorld needs at least one time slot"},
        {"story path leaves the folder",
         [](const ScratchFolder& s) {
             write_project(
                 s, replaced(starter_manifest(), R"("story/main.sorvel")", R"("../main.sorvel")"));
             return true;
         },
         "Story path must be relative and stay inside the project"},
        {"story path names a folder",
         [](const ScratchFolder& s) {
             write_project(s, replaced(starter_manifest(), R"("story/main.sorvel")", R"("story")"));
             return true;
         },
         "Path must be a file inside the project: story"},
        {"story missing",
         [](const ScratchFolder& s) {
             write_project(s);
             std::filesystem::remove(s.path("p/story/main.sorvel"));
             return true;
         },
         "Missing story/main.sorvel: " + not_found},
        {"story links outside",
         [](const ScratchFolder& s) {
             write_project(s);
             s.write("outside.sorvel", story);
             std::filesystem::remove(s.path("p/story/main.sorvel"));
             return make_file_link(s.path("outside.sorvel"), s.path("p/story/main.sorvel"));
         },
         "Path must be a file inside the project: story/main.sorvel"},
        {"story too large",
         [](const ScratchFolder& s) {
             write_project(s);
             make_sparse_file(s, "p/story/main.sorvel", 16777217);
             return true;
         },
         "<p>/story/main.sorvel exceeds the 16777216-byte limit"},
    };
    for (const auto& c : cases) {
        ScratchFolder scratch;
        if (!c.prepare(scratch)) continue;
        const auto before = scratch.snapshot();
        std::string expected = c.message;
        if (expected.starts_with("<p>")) {
            expected = canonical_form(scratch.path("p")) + native(expected.substr(3));
        }
        EXPECT_EQ(open_error(scratch.path("p")), expected) << c.name;
        EXPECT_EQ(scratch.snapshot(), before) << c.name;
    }
}

TEST(OpenProject, StoryOfExactlyTheLimitOpens) {
    ScratchFolder scratch;
    write_project(scratch);
    make_sparse_file(scratch, "p/story/main.sorvel", 16777216);
    auto opened = open_project(scratch.path("p"));
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(opened->source.size(), 16777216u);
}

#ifndef _WIN32
// A manifest that cannot be read is named by its canonical path, as any file that read fails.
TEST(OpenProject, UnreadableManifestNamesItsPath) {
    if (running_as_root()) GTEST_SKIP() << "permissions do not bind root";
    ScratchFolder scratch;
    write_project(scratch);
    ASSERT_EQ(::chmod(scratch.path("p/project.sorvel.json").c_str(), 0200), 0);
    EXPECT_EQ(open_error(scratch.path("p")),
              scratch.path("p/project.sorvel.json") + ": Permission denied (os error 13)");
}

// The story script's name is swapped between the script and a link to a file outside the project
// while the project is opened again and again: the outside file's bytes never come back.
TEST(OpenProject, StorySwappedForALinkOutsideIsNeverRead) {
    ScratchFolder scratch;
    write_project(scratch);
    scratch.write("outside.sorvel", "secret");
    ASSERT_TRUE(make_file_link(scratch.path("outside.sorvel"), scratch.path("p/story/other")));
    const EntrySwapper swapper(scratch.path("p/story/main.sorvel"), scratch.path("p/story/other"));
    int opened_inside = 0;
    for (int i = 0; i < 2000; ++i) {
        auto opened = open_project(scratch.path("p"));
        if (!opened) {
            ASSERT_EQ(opened.error(), "Path must be a file inside the project: story/main.sorvel");
            continue;
        }
        ASSERT_EQ(opened->source, story) << "open " << i;
        ++opened_inside;
    }
    EXPECT_GT(opened_inside, 0);
}
#endif

TEST(ResolveProjectFile, RefusesUnsafePathsBeforeLookingAtTheDisk) {
    const std::string_view unsafe[] = {
        "",     "/etc/passwd", "a//b", "a/", "./a",
        "a/..", "a\\b",        "c:x",  "..", std::string_view("a\0b", 3)};
    for (const std::string_view relative : unsafe) {
        auto resolved = resolve_project_file("/nonexistent-folder", relative);
        ASSERT_FALSE(resolved);
        EXPECT_EQ(resolved.error(), "Unsafe project path: " + std::string(relative));
    }
    EXPECT_EQ(resolve_project_file("/nonexistent-folder", "a").error(),
              system_text("No such file or directory (os error 2)", 2));
}

TEST(ResolveProjectFile, FollowsLinksThatStayInside) {
    ScratchFolder scratch;
    scratch.write("p/real/file.txt", "x");
    EXPECT_EQ(resolve_project_file(scratch.path("p/../p"), "real/file.txt"),
              canonical_form(scratch.path("p/real/file.txt")));
    if (!make_folder_link(scratch.path("p/real"), scratch.path("p/alias")) ||
        !make_folder_link(scratch.path(""), scratch.path("p/up"))) {
        GTEST_SKIP() << "this system cannot make folder links here";
    }
    EXPECT_EQ(resolve_project_file(scratch.path("p"), "alias/file.txt"),
              canonical_form(scratch.path("p/real/file.txt")));
    // Through the link to the project's parent the file is found, but outside the project.
    scratch.write("secret.txt", "x");
    EXPECT_EQ(resolve_project_file(scratch.path("p"), "up/secret.txt").error(),
              "Path must be a file inside the project: up/secret.txt");
}

}  // namespace
}  // namespace sorvel::test
