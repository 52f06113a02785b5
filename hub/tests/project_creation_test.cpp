// The create-project confirmation: the folder-safe name rule and the chain create, pin,
// remember, open.
#include "hub/project_creation.hpp"

#include <gtest/gtest.h>

#include "core/platform/files.hpp"
#include "core/storage/starter.hpp"
#include "testing/base/scratch_folder.hpp"
#include "testing/hub/stand_ins.hpp"

namespace sorvel::hub {
namespace {

TEST(ProjectNameRule, RefusesNamesNoFolderCanCarry) {
    // Dots count only at the end of the trimmed name: "...a" begins with three and passes, while
    // "name." is refused.
    const std::pair<std::string, bool> cases[] = {
        {"My visual novel", true},
        {" padded ", true},  // trimmed first
        {"\u3000Ideographic space\u2003", true},
        {"Caf\u00e9 \u65e5\u672c", true},
        {"v1.2 final", true},
        {"...a", true},
        {"a:b", false},
        {"name.", false},
        {".", false},
        {"..", false},
        {"a|b", false},
        {"a<b", false},
        {"a>b", false},
        {"a\"b", false},
        {"a/b", false},
        {"a?b", false},
        {"a\\b", false},
        {"a*b", false},
        {"trailing dot. ", false},  // trimmed, then it ends in a dot
    };
    for (const auto& [typed, accepted] : cases) {
        HubApp app;
        fixtures::StandIns stand_ins;
        app.services = stand_ins.services();
        app.new_project_name = typed;
        app.new_project_folder = "/projects";
        // Set beforehand so that a refusal can be seen to leave the dialog open.
        app.create_dialog_open = true;
        confirm_create_project(app);
        EXPECT_EQ(stand_ins.creations, accepted ? 1 : 0) << typed;
        if (accepted) {
            EXPECT_EQ(app.status, project_created_message) << typed;
        } else {
            EXPECT_EQ(app.status, unsafe_name_message) << typed;
            EXPECT_TRUE(app.create_dialog_open) << typed;
            // The field keeps the text as typed, outer spaces included: after a refusal "trailing
            // dot. " still has its last space.
            EXPECT_EQ(app.new_project_name, typed);
        }
    }
}

TEST(ProjectNameRule, TrimsUnicodeWhiteSpaceBeforeJoining) {
    HubApp app;
    fixtures::StandIns stand_ins;
    app.services = stand_ins.services();
    // A no-break space, a tab and a space come before the word, a space and a line separator after
    // it. With all five gone, the folder joined is "/projects/padded".
    app.new_project_name = "\u00a0\t padded \u2028";
    app.new_project_folder = "/projects";
    confirm_create_project(app);
    // An assertion, because the next line reads element 0.
    ASSERT_EQ(stand_ins.created_folders.size(), 1u);
    EXPECT_EQ(stand_ins.created_folders[0], platform::join_path("/projects", "padded"));
}

// Which step fails, and what the hub does then.
struct ChainCase {
    // The empty string stands for a run in which no step fails.
    const char* failing;  // "", "create", "pin", "remember", "launch"
    // Calls made, not successes: a step that fails still counts its own call, so a failing "pin"
    // gives 1, 0, 0.
    int pins, remembers, launches;
    // Only a failed creation keeps the dialog. Once the folder exists, later failures close it and
    // are told through the status alone.
    bool dialog_open;
};

TEST(CreateProjectChain, EachStepRunsOnlyAfterTheOneBeforeSucceeded) {
    const ChainCase cases[] = {
        {"", 1, 1, 1, false},         {"create", 0, 0, 0, true},  {"pin", 1, 0, 0, false},
        {"remember", 1, 1, 0, false}, {"launch", 1, 1, 1, false},
    };
    for (const ChainCase& c : cases) {
        const std::string failing = c.failing;
        fixtures::StandIns stand_ins;
        const std::string text = failing + " failed";
        if (failing == "create") stand_ins.create_error = text;
        if (failing == "pin") stand_ins.pin_error = text;
        if (failing == "remember") stand_ins.remember_error = text;
        if (failing == "launch") stand_ins.launch_error = text;
        HubApp app;
        app.services = stand_ins.services();
        // The name is left at the app's default, "My visual novel", which the launched root at the
        // end of the loop relies on.
        app.new_project_folder = "/projects";
        app.new_project_version = "0.2.0";
        app.create_dialog_open = true;
        confirm_create_project(app);
        EXPECT_EQ(stand_ins.pins, c.pins) << failing;
        EXPECT_EQ(stand_ins.remembers, c.remembers) << failing;
        EXPECT_EQ(stand_ins.launches, c.launches) << failing;
        EXPECT_EQ(app.create_dialog_open, c.dialog_open) << failing;
        EXPECT_EQ(app.status, failing.empty() ? std::string(project_created_message) : text);
        // When creation fails no version is recorded, so element 0 may be read only in rows that
        // expect a pin.
        if (c.pins) {
            EXPECT_EQ(stand_ins.pinned_versions[0], "0.2.0");
        }
        if (c.launches) {
            EXPECT_EQ(stand_ins.launched_roots[0],
                      platform::join_path("/projects", "My visual novel"));
        }
    }
}

TEST(CreateProjectChain, AFailedPinLeavesTheNewFolderAndAddsNothingToTheLibrary) {
    sorvel::test::ScratchFolder scratch;
    // The stand-ins, creating the project from the starter.
    struct StarterStandIns : fixtures::StandIns {
        Outcome create_project(std::string_view folder, std::string_view title) override {
            auto created = storage::create_project_from_starter(folder, title);
            if (!created) return std::unexpected(created.error());
            return {};
        }
    } stand_ins;
    stand_ins.pin_error = "Invalid editor version";
    HubApp app;
    app.services = stand_ins.services();
    app.new_project_folder = scratch.path("projects");
    app.create_dialog_open = true;
    confirm_create_project(app);
    EXPECT_EQ(app.status, "Invalid editor version");
    EXPECT_FALSE(app.create_dialog_open);
    // Remembering comes after pinning, so the failed pin stops the chain before the library gains
    // an entry.
    EXPECT_TRUE(app.library.projects.empty());
    EXPECT_TRUE(scratch.exists("projects/My visual novel/project.sorvel.json"));

    // The same name again: the folder exists, creation fails with its text, the dialog stays.
    app.create_dialog_open = true;
    // Emptied so that the text found below must come from the second attempt.
    app.status.clear();
    confirm_create_project(app);
    EXPECT_FALSE(app.status.empty());
    // The pin error is still set, so seeing it again would mean that creation had passed over the
    // existing folder and the chain had reached the pin.
    EXPECT_NE(app.status, "Invalid editor version");
    EXPECT_TRUE(app.create_dialog_open);
    EXPECT_EQ(app.new_project_name, "My visual novel");
}

}  // namespace
}  // namespace sorvel::hub
