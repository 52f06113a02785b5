// Creating a project from the starter: the folder it makes, the new id and title, and creations
// that fail without touching anything that was there.
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>

#include "core/model/project.hpp"
#include "core/storage/starter.hpp"
#include "core/tests/storage_fixtures.hpp"
#include "core/validate/validate.hpp"
#include "testing/base/platform_expect.hpp"
#include "testing/base/scratch_folder.hpp"

namespace sorvel::test {
namespace {

using storage::create_project_from_starter;
using storage::make_project_id;

std::string create_error(std::string_view destination, std::string_view title = "Title") {
    auto created = create_project_from_starter(destination, title);
    return created ? std::string("(created)") : created.error();
}

// The time and counter parts of a new id.
std::pair<std::uint64_t, std::uint64_t> id_parts(std::string_view id) {
    EXPECT_TRUE(id.starts_with("game-")) << id;
    const std::size_t dash = id.rfind('-');
    const std::string time(id.substr(5, dash - 5));
    const std::string counter(id.substr(dash + 1));
    EXPECT_EQ(time, make_project_id(std::stoull(time, nullptr, 16), 0).substr(5, time.size()));
    return {std::stoull(time, nullptr, 16), std::stoull(counter, nullptr, 16)};
}

TEST(ProjectId, Form) {
    EXPECT_EQ(make_project_id(0, 0), "game-0-0");
    EXPECT_EQ(make_project_id(0x18a2b3c4d5e6f708, 10), "game-18a2b3c4d5e6f708-a");
    EXPECT_EQ(make_project_id(0x10, 0xffffffffffffffff), "game-10-ffffffffffffffff");
}

TEST(CreateProject, MakesExactlyTheStarterLayoutAndOpensIt) {
    ScratchFolder scratch;
    auto created = create_project_from_starter(scratch.path("parent/My story"), "My story");
    ASSERT_TRUE(created) << created.error();

    const std::string manifest = scratch.read("parent/My story/project.sorvel.json");
    EXPECT_EQ(scratch.snapshot(),
              (std::set<std::string>{
                  "parent/", "parent/My story/", "parent/My story/assets/",
                  "parent/My story/project.sorvel.json=" + manifest, "parent/My story/story/",
                  "parent/My story/story/main.sorvel=" + std::string(data::starter_story())}));

    EXPECT_EQ(created->root, canonical_form(scratch.path("parent/My story")));
    EXPECT_FALSE(created->from_journal);
    EXPECT_EQ(created->source, data::starter_story());
    const model::Project& project = created->project;
    EXPECT_EQ(project.format_version, 1u);
    EXPECT_EQ(project.title, "My story");
    EXPECT_EQ(project.characters.size(), 2u);
    ASSERT_EQ(project.scenes.size(), 2u);
    EXPECT_EQ(project.scenes[0].objects.size(), 4u);
    EXPECT_EQ(project.scenes[1].objects.size(), 3u);
    EXPECT_EQ(project.world.locations.size(), 2u);
    EXPECT_EQ(project.dialogue_ui.text_size, 24.0f);
    EXPECT_TRUE(validate::validate_project(project).empty());

    // The manifest reads back as the starter with nothing but the id and the title changed.
    model::Project expected = *model::parse_project_json(starter_manifest());
    expected.id = project.id;
    expected.title = "My story";
    EXPECT_EQ(model::parse_project_json(manifest), expected);
    EXPECT_EQ(project, expected);
    id_parts(project.id);
}

TEST(CreateProject, TitleIsTrimmedOrKeptWhenBlank) {
    struct Case {
        std::string_view title, stored;
    };
    const Case cases[] = {
        {"  Night shift \t", "Night shift"},
        {" \t\n ", "First Light"},
        {"", "First Light"},
        {"\xE3\x80\x80Kaze\xC2\xA0", "Kaze"},  // ideographic space and no-break space
    };
    for (const auto& c : cases) {
        ScratchFolder scratch;
        auto created = create_project_from_starter(scratch.path("p"), c.title);
        ASSERT_TRUE(created) << created.error();
        EXPECT_EQ(created->project.title, c.stored);
    }
}

TEST(CreateProject, ConsecutiveIdsDifferInTimeAndCounter) {
    ScratchFolder scratch;
    auto first = create_project_from_starter(scratch.path("one"), "One");
    auto second = create_project_from_starter(scratch.path("two"), "Two");
    ASSERT_TRUE(first && second);
    const auto [first_time, first_counter] = id_parts(first->project.id);
    const auto [second_time, second_counter] = id_parts(second->project.id);
    EXPECT_EQ(second_counter, first_counter + 1);
    EXPECT_LT(first_time, second_time);
    EXPECT_TRUE(std::filesystem::exists(scratch.path("one/project.sorvel.json")));
}

// Each refused creation leaves every entry as it was and no temporary folder behind.
TEST(CreateProject, RefusalsChangeNothing) {
    const std::string taken = "Choose a new project folder; existing folders are never overwritten";
    struct Case {
        std::string_view name;
        std::string_view destination;
        std::string message;
    };
    const std::string exists = system_text("File exists (os error 17)", 183);
    const Case cases[] = {
        {"existing empty folder", "empty", taken},
        {"existing folder with content", "full", taken},
        {"existing file", "file", taken},
        {"existing link to a folder", "link", taken},
        {"parent is a file", "file/p", exists},
        // A link to nothing is absent for the first check, but its name is taken: the final
        // rename refuses to replace it.
        {"dangling link", "dangling", exists},
        // A NUL would end the name early and make the project appear as "empty2".
        {"name with a NUL", std::string_view("empty2\0x", 8),
         system_text("Invalid argument (os error 22)", 123)},
    };
    for (const auto& c : cases) {
        ScratchFolder scratch;
        scratch.make_folder("empty");
        scratch.write("full/notes.txt", "keep");
        scratch.write("file", "keep");
        const bool links = make_folder_link(scratch.path("full"), scratch.path("link")) &&
                           make_file_link(scratch.path("nowhere"), scratch.path("dangling"));
        // The link cases only where this system can make links here.
        if (!links && (c.destination == "link" || c.destination == "dangling")) continue;
        const auto before = scratch.snapshot();
        EXPECT_EQ(create_error(scratch.path(c.destination)), c.message) << c.name;
        EXPECT_EQ(scratch.snapshot(), before) << c.name;
    }
}

TEST(CreateProject, DestinationWithoutParent) {
    EXPECT_EQ(create_error(""), "Choose a folder with a parent");
    EXPECT_EQ(create_error("/"),
              "Choose a new project folder; existing folders are never overwritten");
}

#ifndef _WIN32
// Root may write into any folder, so this runs only as another user.
TEST(CreateProject, UnwritableParentLeavesNothing) {
    if (running_as_root()) GTEST_SKIP() << "permissions do not bind root";
    ScratchFolder scratch;
    scratch.make_folder("parent");
    ASSERT_EQ(::chmod(scratch.path("parent").c_str(), 0500), 0);
    const std::string message = create_error(scratch.path("parent/p"));
    EXPECT_TRUE(matches_random_name(
        message, "Permission denied (os error 13) at path \"" + scratch.path("parent/.tmp"), 6,
        "\""))
        << message;
    ASSERT_EQ(::chmod(scratch.path("parent").c_str(), 0700), 0);
    EXPECT_EQ(scratch.snapshot(), (std::set<std::string>{"parent/"}));
}
#endif

}  // namespace
}  // namespace sorvel::test
