// The projects page's actions with the studio's own operations: real project folders, pins, the
// library file and a stand-in editor that records the folder it was started with.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/storage/file_io.hpp"
#include "core/storage/starter.hpp"
#include "editors/library_store.hpp"
#include "editors/pins.hpp"
#include "hub/project_actions.hpp"
#include "testing/hub/stand_in_editor.hpp"
#include "testing/hub/stand_ins.hpp"
#include "testing/hub/studio_home_test.hpp"
#include "testing/processes/process_support.hpp"
#include "testing/studio/fake_file_dialogs.hpp"

namespace sorvel::hub {
namespace {

// Runs the page's actions on the studio's real services, with only the file dialog faked, so the
// tests can compare the app's library in memory with the file on disk.
class ProjectsPageWithStudio : public fixtures::StudioHomeTest<> {
protected:
    HubApp app;
    // Shared with the app's services, so a test can queue answers here after set-up.
    std::shared_ptr<test::FakeFileDialogs> dialogs = std::make_shared<test::FakeFileDialogs>();

    void SetUp() override {
        StudioHomeTest::SetUp();
        app.services = studio_services();
        // Must follow the line above, which replaces the services as a whole and would discard the
        // fake.
        app.services.dialogs = dialogs;
    }

    // A project made from the starter, remembered through "Add project".
    std::string add_starter_project(const std::string& name) {
        const std::string folder = home.path("Sorvel Projects/" + name);
        EXPECT_TRUE(storage::create_project_from_starter(folder, name));
        // The dialog answers with the project file; adding keeps the folder that holds it.
        dialogs->answers = {folder + "/project.sorvel.json"};
        add_project(app);
        EXPECT_EQ(app.status, "Project added");
        return folder;
    }

    // A complete installation of `version` whose editor is the recorder program.
    void install_stand_in_editor(const std::string& version) {
        fixtures::install_stand_in_editor(home, app.library, version);
    }

    // Raw bytes rather than a parsed library, so even a rewrite with equal content in another
    // layout would show.
    std::string library_bytes() {
        return storage::read_file_limited(editors::library_path(), storage::studio_library_limit)
            .value();
    }
};

TEST_F(ProjectsPageWithStudio, UseThenOpenStartsTheEditorOnTheStoredRoot) {
    install_stand_in_editor("0.2.0-preview.4");
    const std::string folder = add_starter_project("The Lantern Keeper");
    // A copy, because using a version remembers the project again and so changes the list this
    // entry comes from.
    const studio::ProjectEntry entry = app.library.projects.front();
    EXPECT_FALSE(can_open_project(app.library, entry));  // no pin yet

    EXPECT_TRUE(use_editor_version(app, entry, "0.2.0-preview.4"));
    EXPECT_EQ(app.status, "Project version updated");
    // The version is kept in two places, the project's own folder and its library entry; both must
    // agree after "Use".
    EXPECT_EQ(editors::read_project_pin(folder).value(), "0.2.0-preview.4");
    const studio::ProjectEntry pinned = app.library.projects.front();
    EXPECT_EQ(pinned.editor_version, "0.2.0-preview.4");
    EXPECT_EQ(editors::load_library().value(), app.library);

    const std::string record = home.path("record");
    // Set before the launch, since a child process receives its environment when it starts.
    environment.set("SORVEL_RECORD", record);
    ASSERT_TRUE(can_open_project(app.library, pinned));
    open_project_in_editor(app, pinned);
    EXPECT_EQ(app.status, "Editor launched");
    // The editor runs as a separate process, so its record may appear some time after the launch
    // returns.
    const auto texts = sorvel::test::wait_for_record(record);
    ASSERT_TRUE(texts.has_value()) << "the editor left no record";
    ASSERT_EQ(texts->size(), 2u);
    EXPECT_EQ((*texts)[1], pinned.root);
    // The launched editor must also be reaped once it exits, not left as a zombie child.
    EXPECT_EQ(sorvel::test::zombie_children_after_waiting(), 0);
}

TEST_F(ProjectsPageWithStudio, RemoveSavesWithoutReloadingAndKeepsLastSaved) {
    add_starter_project("First");
    const std::string second = add_starter_project("Second");
    // Points at the project removed below, to show that removal drops the list entry but not this
    // reference to the same folder.
    app.library.last_saved["0.1.0"] = second;
    ASSERT_TRUE(editors::save_library(app.library));
    // Another program's change to the file is not read back before saving.
    studio::Library other = app.library;
    // Only the file gets this installation; the app's library in memory never learns of it.
    other.installations.push_back({"9.9.9", home.path("elsewhere"), "stable"});
    ASSERT_TRUE(editors::save_library(other));

    // The newest project stands first, so the front entry is "Second" and "First" remains.
    EXPECT_TRUE(remove_from_list(app, app.library.projects.front()));
    EXPECT_EQ(app.status, "Removed from recent projects. Project files are unchanged.");
    ASSERT_EQ(app.library.projects.size(), 1u);
    EXPECT_EQ(app.library.projects.front().title, "First");
    EXPECT_EQ(app.library.last_saved.at("0.1.0"), second);
    // Equality means the saved file no longer has the 9.9.9 installation: the library in memory
    // overwrote it.
    EXPECT_EQ(editors::load_library().value(), app.library);
    EXPECT_TRUE(home.exists("Sorvel Projects/Second/project.sorvel.json"));
}

TEST_F(ProjectsPageWithStudio, ReviewModeLeavesTheLibraryFileByteForByte) {
    install_stand_in_editor("0.2.0-preview.4");
    add_starter_project("Kept");
    const studio::ProjectEntry entry = app.library.projects.front();
    const std::string before = library_bytes();
    // Switched on only after the set-up, which itself has to add a project and write the file.
    app.review_mode = true;
    app.status.clear();
    // A valid answer is waiting, so an add that did go ahead would succeed and change the status.
    dialogs->answers = {home.path("Sorvel Projects/Kept/project.sorvel.json")};
    add_project(app);
    EXPECT_FALSE(use_editor_version(app, entry, "0.2.0-preview.4"));
    EXPECT_FALSE(remove_from_list(app, entry));
    open_project_in_editor(app, entry);
    EXPECT_EQ(library_bytes(), before);
    EXPECT_EQ(app.status, "");
    // The outer value is the read, which must work; the inner one is the pin, which must be absent
    // because "Use" was refused.
    EXPECT_FALSE(editors::read_project_pin(entry.root).value().has_value());
}

}  // namespace
}  // namespace sorvel::hub
