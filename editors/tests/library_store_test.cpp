// The studio library: loading and saving, remembering projects (order, limit, last_saved, one
// entry per root, failures that change nothing) and forgetting them.
#include <gtest/gtest.h>

#include "editors/library_store.hpp"
#include "editors/pins.hpp"
#include "editors/tests/editors_fixtures.hpp"
#include "testing/base/platform_expect.hpp"

namespace sorvel::test {
namespace {

using editors::load_library;
using editors::remember_project;
using editors::save_library;
using studio::Library;
using studio::ProjectEntry;

using LibraryStore = EditorsTest;

// These tests run the library through its whole cycle against a studio home in a scratch folder:
// load, change, save, load again. Remembering a project opens it and reads its pin first, then
// reloads the file, changes the list and saves, and the failure tests break this chain at
// different points to show what each one leaves behind in memory and on disk. Several tests
// therefore start with a library in memory that differs from the stored one.
TEST_F(LibraryStore, MissingFileIsTheEmptyLibraryAndSavingCreatesIt) {
    EXPECT_EQ(load_library(), Library{});
    ASSERT_TRUE(save_library(Library{}).has_value());
    EXPECT_EQ(library_bytes(),
              "{\n  \"projects\": [],\n  \"installations\": [],\n  \"last_saved\": {}\n}");
    EXPECT_EQ(load_library(), Library{});
}

TEST_F(LibraryStore, PathThatIsNotUtf8LeavesTheFileUntouched) {
    ASSERT_TRUE(save_library(Library{}).has_value());
    const std::string before = library_bytes();
    Library library;
    // The byte FF cannot occur in valid UTF-8, so this root cannot be written as JSON text.
    library.projects.push_back({"/p/\xFF", "T", {}});
    EXPECT_EQ(save_library(library).error(), "path contains invalid UTF-8 characters");
    EXPECT_EQ(library_bytes(), before);
    // The failure comes before the backup step: a save that had got further would have left the
    // first file here.
    EXPECT_FALSE(scratch_.exists("home/studio-library.json.bak"));
}

TEST_F(LibraryStore, ReadLimitAndReaderMessages) {
    const std::string path = scratch_.path("home/studio-library.json");
    std::string exact = "{}";
    // Padding with spaces keeps the content readable, so exactly 1048576 bytes load and one more
    // fails on size alone. An object without any of the lists reads as the empty library.
    exact.resize(1'048'576, ' ');
    scratch_.write("home/studio-library.json", exact);
    EXPECT_EQ(load_library(), Library{});
    scratch_.write("home/studio-library.json", exact + " ");
    EXPECT_EQ(load_library().error(), path + " exceeds the 1048576-byte limit");
    scratch_.write("home/studio-library.json", "{\"projects\":[{\"root\":\"/p\"}]}");
    // Column 26 is the brace that closes the project entry, where the missing title is noticed.
    EXPECT_EQ(load_library().error(), "missing field `title` at line 1 column 26");
}

TEST_F(LibraryStore, RememberPutsTheProjectFirstOncePerRoot) {
    const std::string a = make_project("projects/A", "Story A");
    const std::string b = make_project("projects/B", "Story B");
    Library library;
    ASSERT_TRUE(remember_project(library, a, false).has_value());
    ASSERT_TRUE(remember_project(library, b, false).has_value());
    ASSERT_TRUE(editors::write_project_pin(a, "1.4.0").has_value());
    // After two calls the list is B, A. Remembering A again moves it to the front and takes up the
    // pin written in between, while B keeps its entry without a version.
    ASSERT_TRUE(remember_project(library, scratch_.path("projects/A"), false).has_value());
    const std::vector<ProjectEntry> expected = {{a, "Story A", "1.4.0"}, {b, "Story B", {}}};
    EXPECT_EQ(library.projects, expected);
    // The flag was false in all three calls, so no version has a last project.
    EXPECT_TRUE(library.last_saved.empty());
    EXPECT_EQ(saved_library(), library);
}

TEST_F(LibraryStore, RememberKeepsTheNewestHundred) {
    Library stored;
    for (int i = 0; i < 100; ++i) {
        // These folders do not exist: stored entries are kept without being opened, and only the
        // project being remembered must be there.
        stored.projects.push_back({"/gone/" + std::to_string(i), "Old " + std::to_string(i), {}});
    }
    ASSERT_TRUE(save_library(stored).has_value());
    const std::string a = make_project("projects/A", "Story A");
    Library library;  // the file's list replaces this one
    ASSERT_TRUE(remember_project(library, a, false).has_value());
    ASSERT_EQ(library.projects.size(), 100u);
    EXPECT_EQ(library.projects.front().root, a);
    // The stored order moves back by one place: /gone/0 follows the new project, and /gone/99,
    // formerly last, falls off at the limit of 100.
    EXPECT_EQ(library.projects[1].root, "/gone/0");
    EXPECT_EQ(library.projects.back().root, "/gone/98");
    EXPECT_EQ(saved_library(), library);
}

TEST_F(LibraryStore, LastSavedByPinnedVersionOrTheHubsVersion) {
    const std::string a = make_project("projects/A", "A");
    const std::string b = make_project("projects/B", "B");
    const std::string c = make_project("projects/C", "C");
    ASSERT_TRUE(editors::write_project_pin(a, "1.4.0").has_value());
    ASSERT_TRUE(editors::write_project_pin(b, "1.4.0").has_value());
    Library library;
    ASSERT_TRUE(remember_project(library, a, true).has_value());
    EXPECT_EQ(library.last_saved, (std::map<std::string, std::string>{{"1.4.0", a}}));
    // C has no pin, so its root is stored under the hub's own version.
    ASSERT_TRUE(remember_project(library, c, true).has_value());
    // B shares the pin 1.4.0 with A. The map holds one root per version, so B replaces A there.
    ASSERT_TRUE(remember_project(library, b, true).has_value());
    const std::map<std::string, std::string> expected = {{"0.2.0-preview.4", c}, {"1.4.0", b}};
    EXPECT_EQ(library.last_saved, expected);
    // With the flag clear nothing is recorded.
    ASSERT_TRUE(remember_project(library, a, false).has_value());
    EXPECT_EQ(library.last_saved, expected);
    EXPECT_EQ(saved_library().last_saved, expected);
}

TEST_F(LibraryStore, OneRootThroughSeveralSpellings) {
    const std::string a = make_project("projects/A", "A");
    Library library;
    ASSERT_TRUE(remember_project(library, scratch_.path("projects/A"), false).has_value());
    // POSIX resolves B before it follows "..", so the folder must exist for the next spelling to
    // lead to A.
    scratch_.make_folder("projects/B");
    ASSERT_TRUE(remember_project(library, scratch_.path("projects/B/../A/"), false).has_value());
    if constexpr (on_windows) {
        // Windows file names are compared without case.
        std::string lower = scratch_.path("projects/B/../A/");
        for (char& c : lower) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        // On Windows the lowered path opens the same folder, and the entry must still carry the
        // canonical spelling.
        ASSERT_TRUE(remember_project(library, lower, false).has_value());
    }
    if (make_folder_link(scratch_.path("projects/A"), scratch_.path("link"))) {
        ASSERT_TRUE(remember_project(library, scratch_.path("link"), false).has_value());
    }
    ASSERT_EQ(library.projects.size(), 1u);
    // Each spelling, the link included, was resolved to the root that creating the project
    // returned, so the calls replaced one entry again and again.
    EXPECT_EQ(library.projects.front().root, a);
}

TEST_F(LibraryStore, BrokenLibraryFileIsReplacedAndKeptAsBackup) {
    const std::string a = make_project("projects/A", "A");
    scratch_.write("home/studio-library.json", "{\"projects\": [");
    Library library;
    // This entry exists only in memory. It must survive, because a reload that fails leaves the
    // caller's library as it is.
    library.installations.push_back({"1.0.0", "/editors/1.0.0", "stable"});
    ASSERT_TRUE(remember_project(library, a, false).has_value());
    EXPECT_EQ(library.installations.size(), 1u);
    EXPECT_EQ(saved_library(), library);
    // The save moves the unreadable content aside, so it is not lost when the new library takes
    // its place.
    EXPECT_EQ(scratch_.read("home/studio-library.json.bak"), "{\"projects\": [");
}

TEST_F(LibraryStore, ReloadKeepsWhatOthersSaved) {
    const std::string a = make_project("projects/A", "A");
    Library elsewhere;
    elsewhere.installations.push_back({"1.0.0", "/editors/1.0.0", "stable"});
    ASSERT_TRUE(save_library(elsewhere).has_value());
    Library library;
    // The library in memory is empty. Without the reload, this save would wipe out the
    // installation stored above.
    ASSERT_TRUE(remember_project(library, a, false).has_value());
    EXPECT_EQ(library.installations, elsewhere.installations);
}

TEST_F(LibraryStore, FailedOpenOrPinChangesNothing) {
    scratch_.make_folder("not-a-project");
    const std::string b = make_project("projects/B", "B");
    // The project itself opens; its pin fails on the zero in "02", which tests the second step
    // apart from the first.
    scratch_.write("projects/B/project.editor.json", version_record("1.02.0"));
    Library stored;
    stored.projects.push_back({"/p", "P", {}});
    ASSERT_TRUE(save_library(stored).has_value());
    // The snapshot covers the whole scratch folder, so a stray new file or backup would show as
    // well as a changed library.
    const auto before = scratch_.snapshot();
    Library library;
    library.projects.push_back({"/memory", "M", {}});
    const Library kept = library;

    const std::string folder = scratch_.path("not-a-project");
    EXPECT_EQ(
        remember_project(library, folder, true).error(),
        "Missing project.sorvel.json: " + system_text("No such file or directory (os error 2)", 2));
    EXPECT_EQ(remember_project(library, b, true).error(), "Invalid project editor-version file");
    EXPECT_EQ(remember_project(library, scratch_.path("missing"), true).error(),
              system_text("No such file or directory (os error 2)", 2));
    // Memory holds /memory while the file holds /p, so a reload made before the checks had passed
    // would show here.
    EXPECT_EQ(library, kept);
    EXPECT_EQ(scratch_.snapshot(), before);
}

TEST_F(LibraryStore, FailedSaveKeepsTheChangesInMemory) {
    const std::string a = make_project("projects/A", "A");
    // A file where the studio home should be: the reload finds no library, the save fails.
    scratch_.write("home-file", "x");
    environment_.set("SORVEL_STUDIO_HOME", scratch_.path("home-file/inner"));
    Library library;
    library.projects.push_back({"/memory", "M", {}});
    EXPECT_FALSE(remember_project(library, a, true).has_value());
    // The reload succeeds with the empty library, because a file that cannot be looked up counts
    // as absent. That drops /memory, and only the project just remembered is left.
    ASSERT_EQ(library.projects.size(), 1u);
    EXPECT_EQ(library.projects.front().root, a);
    // The project has no pin, so the hub's version is the key.
    EXPECT_EQ(library.last_saved.at("0.2.0-preview.4"), a);
}

// As the hub removes a project from its list: every entry of the root goes, from memory, and the
// library is saved over the file without reloading it first.
TEST_F(LibraryStore, RemovingARootTakesEveryEntryOfItAndKeepsLastSaved) {
    // This content cannot be loaded; the save succeeds because it never reads the file it
    // replaces.
    scratch_.write("home/studio-library.json", "not read");
    Library library;
    library.projects = {{"/p/a", "A", {}}, {"/p/b", "B", {}}, {"/p//a/", "A again", "1.0.0"}};
    library.last_saved = {{"1.0.0", "/p/a"}};
    // Empty and "." components do not count, so this one spelling matches both "/p/a" and
    // "/p//a/". Entries are removed by root alone, whatever their title or version.
    editors::remove_projects_at_root(library, "/p/./a");
    ASSERT_TRUE(save_library(library).has_value());
    const std::vector<ProjectEntry> left = {{"/p/b", "B", {}}};
    EXPECT_EQ(library.projects, left);
    // The last project of a version is kept even when its root has left the recent list.
    EXPECT_EQ(library.last_saved.at("1.0.0"), "/p/a");
    EXPECT_EQ(saved_library(), library);
}

}  // namespace
}  // namespace sorvel::test
