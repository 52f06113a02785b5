// The create-project confirmation with the studio's own operations: a real project folder, its
// pin, the library and a stand-in editor that records the folder it was started with.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/tests/process_support.hpp"
#include "editors/library_store.hpp"
#include "editors/pins.hpp"
#include "hub/project_creation.hpp"
#include "hub/tests/stand_in_editor.hpp"
#include "hub/tests/stand_ins.hpp"

namespace sorvel::hub {
namespace {

class CreateWithEditor : public fixtures::StudioHomeTest {
protected:
    HubApp app;

    void SetUp() override {
        StudioHomeTest::SetUp();
        app.services = studio_services();
        app.new_project_folder = home.path("Sorvel Projects");
        app.new_project_name = " The Lantern Keeper ";
        app.create_dialog_open = true;
    }

    // A complete installation of `version` whose editor is the recorder program.
    void install_stand_in_editor(const std::string& version) {
        fixtures::install_stand_in_editor(home, app.library, version);
        app.new_project_version = version;
    }
};

TEST_F(CreateWithEditor, CreatesPinsRemembersAndOpensTheProject) {
    install_stand_in_editor("0.2.0-preview.4");
    const std::string record = home.path("record");
    environment.set("SORVEL_RECORD", record);
    confirm_create_project(app);
    EXPECT_EQ(app.status, "Project created. Your editor is opening.");
    EXPECT_FALSE(app.create_dialog_open);

    const std::string folder = home.path("Sorvel Projects/The Lantern Keeper");
    EXPECT_EQ(editors::read_project_pin(folder).value(), "0.2.0-preview.4");
    ASSERT_FALSE(app.library.projects.empty());
    EXPECT_EQ(app.library.projects.front().title, "The Lantern Keeper");
    EXPECT_EQ(editors::load_library().value(), app.library);
    const auto texts = sorvel::test::wait_for_record(record);
    ASSERT_TRUE(texts.has_value()) << "the editor left no record";
    ASSERT_EQ(texts->size(), 2u);
    EXPECT_EQ((*texts)[1], app.library.projects.front().root);
    EXPECT_EQ(sorvel::test::zombie_children_after_waiting(), 0);
}

TEST_F(CreateWithEditor, WithoutAnEditorTheProjectStaysAndTheLaunchSaysWhy) {
    app.new_project_version = "0.2.0-preview.4";  // chosen, but not installed
    confirm_create_project(app);
    EXPECT_EQ(app.status, "Install this project's editor version first");
    EXPECT_FALSE(app.create_dialog_open);
    EXPECT_TRUE(home.exists("Sorvel Projects/The Lantern Keeper/project.sorvel.json"));
    EXPECT_EQ(app.library.projects.size(), 1u);
}

}  // namespace
}  // namespace sorvel::hub
