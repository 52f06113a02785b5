// The create-project confirmation with the studio's own operations: a real project folder, its
// pin, the library and a stand-in editor that records the folder it was started with.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/storage/file_io.hpp"
#include "editors/library_store.hpp"
#include "editors/pins.hpp"
#include "hub/project_creation.hpp"
#include "testing/hub/hub_frames.hpp"
#include "testing/hub/stand_in_editor.hpp"
#include "testing/hub/stand_ins.hpp"
#include "testing/hub/studio_home_test.hpp"
#include "testing/processes/process_support.hpp"

namespace sorvel::hub {
namespace {

class CreateWithEditor : public fixtures::StudioHomeTest<> {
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

// A name typed key by key (as the window system hands typed characters to the toolkit) with an
// emoji, a character above U+FFFF and a combining sequence reaches the folder, the manifest and
// the library byte for byte.
TEST_F(CreateWithEditor, ATypedNameIsKeptByteForByte) {
    const std::u32string keys = U"Moon \U0001F319 story \U00020BB7 e\u0301";
    const std::string typed = "Moon \xF0\x9F\x8C\x99 story \xF0\xA0\xAE\xB7 e\xCC\x81";
    app.new_project_name.clear();
    app.new_project_version = "0.2.0-preview.4";  // chosen, not installed: nothing is started
    fixtures::HubFrames frames;
    frames.frame(app);
    frames.frame(app);
    const ImGuiWindow* dialog = ImGui::FindWindowByName("Create your project");
    ASSERT_NE(dialog, nullptr);
    const float x = dialog->Pos.x + 40, top = dialog->Pos.y, bottom = top + dialog->Size.y;
    const ImGuiID field = ImHashStr("##name", 0, dialog->ID);
    const auto field_y = frames.find_item(app, x, top, bottom, field, 2);
    ASSERT_TRUE(field_y.has_value());
    frames.click(app, x, *field_y);
    ASSERT_EQ(ImGui::GetCurrentContext()->ActiveId, field);
    for (char32_t key : keys) {
        ImGui::GetIO().AddInputCharacter(static_cast<unsigned int>(key));
        frames.advance(std::chrono::milliseconds(16));
        frames.frame(app);
    }
    EXPECT_EQ(app.new_project_name, typed);

    const ImGuiID create = ImHashStr("button", 0, ImHashStr("Create and open", 0, dialog->ID));
    const auto create_y = frames.find_item(app, x, *field_y, bottom, create, 2);
    ASSERT_TRUE(create_y.has_value());
    frames.click(app, x, *create_y);
    EXPECT_EQ(app.status, "Install this project's editor version first");

    const std::string folder = home.path("Sorvel Projects/" + typed);
    const auto manifest =
        storage::read_file_limited(folder + "/project.sorvel.json", 1'000'000).value();
    EXPECT_NE(manifest.find("\n  \"title\": \"" + typed + "\",\n"), std::string::npos);
    ASSERT_EQ(app.library.projects.size(), 1u);
    EXPECT_EQ(app.library.projects.front().title, typed);
    EXPECT_TRUE(app.library.projects.front().root.ends_with(typed));
    EXPECT_EQ(editors::load_library().value(), app.library);
}

}  // namespace
}  // namespace sorvel::hub
