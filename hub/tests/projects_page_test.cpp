// The projects page's logic: the search rule, the card's texts, "Add project" through a fake
// dialog, "Open", the "More" menu's actions and review mode.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <memory>

#include "core/platform/files.hpp"
#include "core/storage/file_io.hpp"
#include "core/storage/project_folder.hpp"
#include "hub/create_project_dialog.hpp"
#include "hub/project_actions.hpp"
#include "testing/base/scratch_folder.hpp"
#include "testing/hub/hub_frames.hpp"
#include "testing/hub/stand_ins.hpp"
#include "testing/studio/fake_file_dialogs.hpp"

namespace sorvel::hub {
namespace {

using studio::ProjectEntry;

ProjectEntry entry(std::string root, std::string title, std::optional<std::string> pin = {}) {
    return {std::move(root), std::move(title), std::move(pin)};
}

TEST(ProjectSearch, MatchesTheLowerCaseOfTitleSpaceAndFolder) {
    const std::vector<ProjectEntry> projects = {
        entry("/home/ana/Stories/moonlit", "Moonlit Harbor"),
        entry("/home/ana/Stories/hoshi", "\u661f\u306e\u8a18\u61b6"),
        entry("/srv/\u0130ZM\u0130R", "\u0130stanbul Nights"),
        entry("/srv/epic", "\u039f\u0394\u03a5\u03a3\u03a3\u0395\u0399\u0391 \u0416\u0410\u0420"),
        entry("/srv/armenian", "\u0531\u0532 \U00010400"),
        entry("/srv/faros", "\u03a6\u03ac\u03c1\u03bf\u03c2 \u2026"),
        entry("/srv/fylakas",
              "\u039f \u03c6\u03cd\u03bb\u03b1\u03ba\u03b1\u03c2 "
              "\u03c4\u03bf\u03c5 \u03c6\u03ac\u03c1\u03bf\u03c5"),
        // Capitals: lowered to "θάλασσα, νησος. α\u0301ς σ"
        entry("/srv/thalassa",
              "\u0398\u0386\u039b\u0391\u03a3\u03a3\u0391, "
              "\u039d\u0397\u03a3\u039f\u03a3. \u0391\u0301\u03a3 \u03a3"),
    };
    const struct {
        std::string_view search;
        std::vector<int> matches;
    } cases[] = {
        {"", {0, 1, 2, 3, 4, 5, 6, 7}},
        {" ", {0, 1, 2, 3, 4, 5, 6, 7}},  // the joining space is always there
        {"moonlit", {0}},
        {"MOONLIT harbor", {0}},          // the search text is lowered too
        {"stories/", {0, 1}},             // the folder part, case-folded
        {"harbor ", {0}},                 // a trailing space counts: it meets the joining one
        {"harbor  ", {}},                 // two do not
        {" moonlit", {}},                 // a leading space counts
        {"\u8a18\u61b6 /home", {1}},      // title and folder together
        {"\u0130stanbul", {2}},           // lowers to i and U+0307 on both sides
        {"istanbul", {}},                 // the plain i is another text
        {"/srv/i\u0307zmi\u0307r", {2}},  // the folder's U+0130 lowered in full
        {"\u03bf\u03b4\u03c5\u03c3\u03c3", {3}},
        {"\u0436\u0430\u0440", {3}},
        {"\u0561\u0562 \U00010428", {4}},
        // A capital sigma ending a word lowers to the final sigma, on either side.
        {"\u03a6\u0386\u03a1\u039f", {5, 6}},
        {"\u03a6\u0386\u03a1\u039f\u03a3", {5}},                       // at the end of the search
        {"\u03a6\u0386\u03a1\u039f\u03a3 \u2026", {5}},                // before a space
        {"\u0398\u0386\u039b\u0391\u03a3\u03a3\u0391", {7}},           // inside a word: σσ
        {"\u03c3\u03c3\u03b1, \u03bd\u03b7\u03c3\u03bf\u03c2.", {7}},  // before , and .
        {"\u0391\u0301\u03a3", {7}},         // after a combining mark, still final
        {"\u03b1\u0301\u03c2 \u03c3", {7}},  // the title's lone Σ: σ
        // The final sigma and σ are one letter to the search: a prefix ending in Σ finds its word.
        {"\u039f\u0394\u03a5\u03a3", {3}},        // ΟΔΥΣ
        {"\u039f\u0394\u03a5\u03a3\u03a3", {3}},  // ΟΔΥΣΣ
        {"\u03bf\u03b4\u03c5\u03c3", {3}},        // οδυσ
        {"\u03bf\u03b4\u03c5\u03c2", {3}},        // οδυς, typed with the final sigma
        {"\u0398\u0386\u039b\u0391\u03a3", {7}},  // ΘΆΛΑΣ
        {"\u03c6\u03ac\u03c1\u03bf\u03c3", {5}},  // φάροσ finds Φάρος
        {"\u03a3", {3, 5, 6, 7}},                 // a lone Σ: every sigma, final or not
        {"nothing like it", {}},
    };
    for (const auto& c : cases) {
        const std::string search = search_key(c.search);
        std::vector<int> found;
        for (std::size_t i = 0; i < projects.size(); ++i) {
            if (project_matches(projects[i], search)) found.push_back(static_cast<int>(i));
        }
        EXPECT_EQ(found, c.matches) << c.search;
    }
}

TEST(ProjectCard, VersionLineAndOpenFollowThePin) {
    studio::Library library;
    library.installations = {{"0.2.0", "/editors/0.2.0", "stable"},
                             {"0.3.0-beta", "/editors/beta", "stable"}};
    const struct {
        ProjectEntry project;
        std::string line;
        bool open;
    } cases[] = {
        {entry("/p", "A", "0.2.0"), "EDITOR  0.2.0", true},
        {entry("/p", "A", "0.3.0-beta"), "EDITOR  0.3.0-beta", true},
        {entry("/p", "A", "0.1.0"), "EDITOR  0.1.0", false},    // no longer installed
        {entry("/p", "A", "0.2.0 "), "EDITOR  0.2.0 ", false},  // byte for byte
        {entry("/p", "A"), "EDITOR  Choose a version", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(version_line(c.project), c.line);
        EXPECT_EQ(can_open_project(library, c.project), c.open) << c.line;
    }
}

// The stand-ins plus what the page needs beyond them: saving the library into a file, the file
// manager and a fake dialog.
class ProjectsPageTest : public testing::Test {
protected:
    // The stand-ins with the calls of the page's chains recorded in order and the library saved
    // into `library_file`.
    class PageStandIns final : public fixtures::StandIns {
    public:
        explicit PageStandIns(ProjectsPageTest& test) : test_(test) {}

        // When set, remembering (once recorded) runs this instead of the stand-in.
        std::function<Outcome(studio::Library&, std::string_view, bool)> remember;

        [[nodiscard]] Outcome write_project_pin(std::string_view folder,
                                                std::string_view version) override {
            test_.calls.emplace_back("pin");
            return StandIns::write_project_pin(folder, version);
        }
        [[nodiscard]] Outcome remember_project(studio::Library& library, std::string_view folder,
                                               bool last) override {
            test_.calls.emplace_back("remember");
            if (remember) return remember(library, folder, last);
            return StandIns::remember_project(library, folder, last);
        }
        [[nodiscard]] Outcome save_library(const studio::Library& library) override {
            test_.calls.emplace_back("save");
            if (test_.save_error) return std::unexpected(*test_.save_error);
            auto text = studio::write_library_pretty(library);
            if (!text) return std::unexpected(text.error());
            auto written = storage::write_file_atomically(test_.library_file, *text, false);
            if (!written) return std::unexpected(written.error());
            return {};
        }

    private:
        ProjectsPageTest& test_;
    };

    // The file manager, recording the folders it is asked to show.
    class FolderRecorder final : public studio_ui::LinkOpener {
    public:
        explicit FolderRecorder(std::vector<std::string>& calls) : calls_(calls) {}
        void open(std::string_view) override {}
        void show_folder(std::string_view folder) override {
            calls_.push_back("show " + std::string(folder));
        }

    private:
        std::vector<std::string>& calls_;
    };

    sorvel::test::ScratchFolder scratch;
    PageStandIns stand_ins{*this};
    std::shared_ptr<test::FakeFileDialogs> dialogs = std::make_shared<test::FakeFileDialogs>();
    std::vector<std::string> calls;  // in order: "pin", "remember", "save", "show <root>"
    std::optional<std::string> save_error;
    std::string library_file;
    HubApp app;

    void SetUp() override {
        library_file = platform::join_path(scratch.path(), "studio-library.json");
        app.services = stand_ins.services();
        app.services.links = std::make_shared<FolderRecorder>(calls);
        app.services.dialogs = dialogs;
        app.library.installations = {{"0.2.0", "/editors/a", "stable"},
                                     {"0.3.0", "/editors/b", "stable"}};
        app.library.last_saved = {{"0.2.0", "/stories/last"}};
    }
};

TEST_F(ProjectsPageTest, AddingRemembersTheChosenFilesFolder) {
    const struct {
        std::string chosen;
        std::string folder;
    } cases[] = {
        {"/stories/moonlit/project.sorvel.json", "/stories/moonlit"},
        {"/stories/moonlit/notes.json", "/stories/moonlit"},  // whichever file of it
    };
    for (const auto& c : cases) {
        app.library.projects.clear();
        dialogs->answers = {c.chosen};
        add_project(app);
        ASSERT_EQ(app.library.projects.size(), 1u);
        // (Windows writes the folder with its own separator.)
        EXPECT_TRUE(platform::same_path(app.library.projects.front().root, c.folder))
            << app.library.projects.front().root;
        EXPECT_EQ(app.status, "Project added");
    }
    ASSERT_EQ(dialogs->open_filters.size(), 2u);
    EXPECT_EQ(dialogs->open_filters[0], (studio::FileFilter{"Sorvel project", {"json"}}));
    EXPECT_EQ(dialogs->titles[0], "Locate project.sorvel.json");
}

TEST_F(ProjectsPageTest, CancelOrAFileWithoutParentChangesNothing) {
    const std::optional<std::string> answers[] = {std::nullopt, "project.sorvel.json", "/", ""};
    for (const auto& answer : answers) {
        dialogs->answers = {answer};
        add_project(app);
    }
    EXPECT_EQ(stand_ins.remembers, 0);
    EXPECT_TRUE(app.library.projects.empty());
    EXPECT_EQ(app.status, "");
}

TEST_F(ProjectsPageTest, ADialogThatCannotBeShownGivesTheSystemsText) {
    dialogs->answers = {std::unexpected("No such file or directory (os error 2)")};
    add_project(app);
    EXPECT_EQ(app.status, "No such file or directory (os error 2)");
    EXPECT_EQ(stand_ins.remembers, 0);
}

// The status names a dialog program that cannot be started, so that its system text is not
// taken for the project's.
TEST_F(ProjectsPageTest, ADialogThatCannotBeStartedIsNamed) {
    dialogs->answers = {sorvel::test::unstartable_dialog()};
    add_project(app);
#ifndef _WIN32
    EXPECT_EQ(app.status,
              "Could not start the file dialog (zenity): No such file or directory (os error 2)");
#else
    EXPECT_TRUE(app.status.starts_with("Could not start the file dialog (zenity): ")) << app.status;
#endif
    EXPECT_EQ(stand_ins.remembers, 0);
}

TEST_F(ProjectsPageTest, AFolderThatIsNoProjectShowsWhyAndChangesNothing) {
    // Remembering opens the folder first; its failure is the status unchanged.
    stand_ins.remember = [](studio::Library& library, std::string_view folder, bool) -> Outcome {
        auto opened = storage::open_project(folder);
        if (!opened) return std::unexpected(opened.error());
        library.projects.insert(library.projects.begin(), entry(std::string(folder), "x"));
        return {};
    };
    app.library.projects = {entry("/stories/kept", "Kept")};
    const studio::Library before = app.library;
    dialogs->answers = {platform::join_path(scratch.path(), "project.sorvel.json")};
    add_project(app);
    EXPECT_EQ(app.status, storage::open_project(scratch.path()).error());
    EXPECT_FALSE(app.status.empty());
    EXPECT_EQ(app.library, before);
}

TEST_F(ProjectsPageTest, UseWritesThePinThenRemembers) {
    const ProjectEntry project = entry("/stories/moonlit", "Moonlit", "0.2.0");
    EXPECT_TRUE(use_editor_version(app, project, "0.3.0"));
    EXPECT_EQ(calls, (std::vector<std::string>{"pin", "remember"}));
    EXPECT_EQ(stand_ins.pinned_versions, std::vector<std::string>{"0.3.0"});
    EXPECT_EQ(app.status, "Project version updated");
}

// "Use" clicked in a card's "More" menu: the version clicked is pinned although using it reads
// the library again (here with another list of installations), and the menu closes.
TEST_F(ProjectsPageTest, UseInTheMoreMenuPinsTheClickedVersionAndClosesTheMenu) {
    app.library.projects = {entry("/stories/moonlit", "Moonlit", "0.2.0")};
    stand_ins.remember = [this](studio::Library& library, std::string_view folder, bool last) {
        library.installations = {{"0.9.0", "/editors/c", "stable"}};
        return stand_ins.StandIns::remember_project(library, folder, last);
    };
    fixtures::HubFrames frames;
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    frames.frame(app);
    // "More" sits at the right of the card, left of "Open".
    const auto more = frames.find_item(app, 1026, 200, 320, 0, 2);
    ASSERT_TRUE(more.has_value());
    frames.click(app, 1026, *more);
    ASSERT_EQ(g.OpenPopupStack.Size, 1);
    const ImGuiWindow& menu = *g.OpenPopupStack[0].Window;
    // The second installation's entry: its place in the list, then its label.
    const int second = 1;
    const ImGuiID use = ImHashStr("Use 0.3.0", 0, ImHashData(&second, sizeof second, menu.ID));
    const float x = menu.Pos.x + 20;
    // Down to the display's bottom: the menu's first frame only measures it.
    const auto at = frames.find_item(app, x, menu.Pos.y, ImGui::GetIO().DisplaySize.y, use, 2);
    ASSERT_TRUE(at.has_value());
    frames.click(app, x, *at);
    EXPECT_EQ(stand_ins.pinned_versions, std::vector<std::string>{"0.3.0"});
    EXPECT_EQ(calls, (std::vector<std::string>{"pin", "remember"}));
    EXPECT_EQ(app.status, "Project version updated");
    EXPECT_EQ(g.OpenPopupStack.Size, 0);
}

TEST_F(ProjectsPageTest, UseReportsTheFirstFailureAndKeepsAWrittenPin) {
    const ProjectEntry project = entry("/stories/moonlit", "Moonlit");
    stand_ins.pin_error = "pin refused";
    use_editor_version(app, project, "0.3.0");
    EXPECT_EQ(calls, std::vector<std::string>{"pin"});
    EXPECT_EQ(app.status, "pin refused");

    calls.clear();
    stand_ins.pin_error.reset();
    stand_ins.remember_error = "library unreadable";
    use_editor_version(app, project, "0.3.0");
    EXPECT_EQ(calls, (std::vector<std::string>{"pin", "remember"}));
    EXPECT_EQ(stand_ins.pins, 2);  // the pin stays written; nothing undoes it
    EXPECT_EQ(app.status, "library unreadable");
}

TEST_F(ProjectsPageTest, RemoveTakesEveryEntryAtTheRootAndSavesWithoutReloading) {
    app.library.projects = {entry("/stories/a", "A"), entry("/stories/b", "B"),
                            entry("/stories//a/", "A again"), entry("/stories/./a", "A third")};
    EXPECT_TRUE(remove_from_list(app, app.library.projects.front()));
    EXPECT_EQ(app.library.projects, std::vector<ProjectEntry>{entry("/stories/b", "B")});
    EXPECT_EQ(calls, std::vector<std::string>{"save"});
    EXPECT_EQ(stand_ins.loads, 0);
    EXPECT_EQ(app.library.last_saved.at("0.2.0"), "/stories/last");
    EXPECT_EQ(app.status, "Removed from recent projects. Project files are unchanged.");
    auto saved = storage::read_file_limited(library_file, storage::studio_library_limit);
    ASSERT_TRUE(saved);
    EXPECT_EQ(studio::parse_library_json(*saved).value(), app.library);

    save_error = "disk full";
    app.library.projects = {entry("/stories/b", "B")};
    remove_from_list(app, app.library.projects.front());
    EXPECT_EQ(app.status, "disk full");
}

TEST_F(ProjectsPageTest, OpenStartsThePinnedEditorOnTheStoredRoot) {
    const ProjectEntry project = entry("/stories/moonlit", "Moonlit", "0.2.0");
    open_project_in_editor(app, project);
    EXPECT_EQ(stand_ins.launched_roots, std::vector<std::string>{"/stories/moonlit"});
    EXPECT_EQ(app.status, "Editor launched");
    stand_ins.launch_error = "editor missing";
    open_project_in_editor(app, project);
    EXPECT_EQ(app.status, "editor missing");
}

TEST_F(ProjectsPageTest, ReviewModeLeavesTheLibraryFileAsItWas) {
    app.library.projects = {entry("/stories/a", "A", "0.2.0")};
    ASSERT_TRUE(app.services.operations->save_library(app.library));
    const auto before = storage::read_file_limited(library_file, storage::studio_library_limit);
    calls.clear();
    app.review_mode = true;
    const studio::Library library = app.library;
    dialogs->answers = {"/stories/b/project.sorvel.json"};
    add_project(app);
    open_project_in_editor(app, library.projects.front());
    EXPECT_FALSE(use_editor_version(app, library.projects.front(), "0.3.0"));
    EXPECT_FALSE(remove_from_list(app, library.projects.front()));
    show_project_folder(app, library.projects.front());  // still works
    EXPECT_EQ(calls, std::vector<std::string>{"show /stories/a"});
    EXPECT_TRUE(dialogs->opened.empty());
    EXPECT_EQ(stand_ins.launches, 0);
    EXPECT_EQ(app.status, "");
    EXPECT_EQ(app.library, library);
    EXPECT_EQ(storage::read_file_limited(library_file, storage::studio_library_limit), before);
}

TEST(CreateProjectDialog, ConfirmableWithATrimmedNameAndAVersion) {
    const struct {
        std::string name, version;
        bool enabled;
    } cases[] = {
        {"My visual novel", "0.2.0", true}, {" x ", "0.2.0", true}, {"   ", "0.2.0", false},
        {"\u3000\t", "0.2.0", false},       {"", "0.2.0", false},   {"My visual novel", "", false},
    };
    for (const auto& c : cases) {
        HubApp app;
        app.new_project_name = c.name;
        app.new_project_version = c.version;
        EXPECT_EQ(create_project_confirmable(app), c.enabled) << c.name;
    }
}

// The page drawn through the hub's own frame with cards, a search and the dialog open: nothing
// is carried out and the library stays as it was.
TEST(ProjectsPageFrames, DrawsWithoutActing) {
    fixtures::StandIns stand_ins;
    HubApp app;
    app.services = stand_ins.services();
    app.library.installations = {{"0.2.0", "/editors/a", "stable"},
                                 {"0.2.0", "/editors/b", "stable"}};
    app.library.projects = {entry("/a", "\u661f\u306e\u8a18\u61b6", "0.2.0"), entry("/b", "B")};
    const studio::Library library = app.library;
    fixtures::HubFrames frames;
    for (const std::string_view search : {"", "b", " "}) {
        app.project_search = search;
        app.create_dialog_open = search == " ";
        frames.frame(app);
        frames.frame(app);
    }
    EXPECT_EQ(app.library, library);
    EXPECT_EQ(stand_ins.launches + stand_ins.pins + stand_ins.remembers, 0);
}

}  // namespace
}  // namespace sorvel::hub
