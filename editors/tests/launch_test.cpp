// Starting the editor: the checks in their order, the installation chosen, and the stand-in
// editor's record of its one argument and its working folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "editors/launch.hpp"
#include "editors/tests/editors_fixtures.hpp"
#include "testing/base/platform_expect.hpp"
#include "testing/processes/process_support.hpp"

namespace sorvel::test {
namespace {

using editors::launch_editor;
using studio::Library;
using studio::ProjectEntry;

using Launch = EditorsTest;

// A launch looks at the pin, then at the installations for that version, then at the project's
// manifest, and only then starts the program. The first test breaks one condition after another to
// fix that order through the messages; the second starts a real recorder program and reads back
// what it received. This helper turns either outcome into a text that can be compared.
std::string launch_error(const Library& library, const ProjectEntry& entry) {
    const auto result = launch_editor(library, entry);
    return result ? std::string("(started)") : result.error();
}

TEST_F(Launch, ChecksInOrder) {
    scratch_.write("project/project.sorvel.json", "{}");
    // A folder with the manifest's name must not make this a project.
    scratch_.make_folder("folder-manifest/project.sorvel.json");
    scratch_.make_folder("editor");
    Library library;
    library.installations = {{"1.2.0", scratch_.path("editor"), "stable"}};
    const std::string gone = scratch_.path("gone");
    // The project folder is missing in the first three calls, yet it is reported only in the
    // third, once the pin is set and its version is installed.
    EXPECT_EQ(launch_error(library, {gone, "T", {}}), "Choose an editor version for this project");
    EXPECT_EQ(launch_error(library, {gone, "T", "1.3.0"}),
              "Install this project's editor version first");
    EXPECT_EQ(launch_error(library, {gone, "T", "1.2.0"}),
              "Project folder is no longer available; use Locate project");
    EXPECT_EQ(launch_error(library, {scratch_.path("folder-manifest"), "T", "1.2.0"}),
              "Project folder is no longer available; use Locate project");
    // The installation's editor program was deleted.
    EXPECT_EQ(launch_error(library, {scratch_.path("project"), "T", "1.2.0"}),
              system_text("No such file or directory (os error 2)", 2));
}

TEST_F(Launch, StartsTheFirstInstallationOfThePinnedVersionWithTheRootAlone) {
    // Only the first 1.2.0 installation holds an editor: starting another one would fail.
    const std::string project = "My Story \xE2\x80\x93 \xE7\x89\xA9\xE8\xAA\x9E";
    scratch_.write(project + "/project.sorvel.json", "{}");
    scratch_.make_folder("editors/1.2.0-second");
    scratch_.make_folder("editors/1.3.0");
    scratch_.make_folder("editors/1.2.0");
    // The recorder takes the editor's file name, and only in the first of the two 1.2.0 folders.
    std::filesystem::copy_file(utf8_path(recorder_program()),
                               utf8_path(scratch_.path("editors/1.2.0/Sorvel Editor.exe")));
    Library library;
    library.installations = {{"1.3.0", scratch_.path("editors/1.3.0"), "stable"},
                             {"1.2.0", scratch_.path("editors/1.2.0"), "stable"},
                             {"1.2.0", scratch_.path("editors/1.2.0-second"), "stable"}};
    const std::string record = scratch_.path("record");
    environment_.set("SORVEL_RECORD", record);
    // The added separator must reach the editor unchanged, as must the spaces and non-ASCII
    // characters in the name.
    const ProjectEntry entry{scratch_.path(project) + native("/"), "T", "1.2.0"};
    ASSERT_EQ(launch_error(library, entry), "(started)");

    const auto texts = wait_for_record(record);
    ASSERT_TRUE(texts.has_value()) << "the editor left no record";
    // The record lists the working folder first, then the argument. The editor is expected to run
    // in this process's own working folder, not in the project or installation.
    const std::vector<std::string> expected = {utf8_text(std::filesystem::current_path()),
                                               entry.root};
    EXPECT_EQ(*texts, expected);
    // On POSIX an ended child stays a zombie until its parent collects it, so the launch must see
    // to that.
    EXPECT_EQ(zombie_children_after_waiting(), 0);
}

}  // namespace
}  // namespace sorvel::test
