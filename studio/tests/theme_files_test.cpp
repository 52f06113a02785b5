// Importing and exporting theme files, directly and through the file dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json/document.hpp"
#include "studio/theme_files.hpp"
#include "testing/base/platform_expect.hpp"
#include "testing/base/scratch_folder.hpp"
#include "testing/studio/fake_file_dialogs.hpp"

namespace sorvel::studio {
namespace {

class ThemeFiles : public ::testing::Test {
protected:
    std::string file(std::string_view name) const { return scratch.path(name); }

    test::ScratchFolder scratch;
    test::FakeFileDialogs dialogs;
    Appearance appearance = make_default_appearance();
};

TEST_F(ThemeFiles, ExportedLightPresetImportsAsActiveAndCustom) {
    // Each dialog that opens takes one queued answer, here the path the user would have picked.
    dialogs.answers = {file("light.json")};
    EXPECT_EQ(export_theme(dialogs, theme_presets()[2]), "Theme exported");
    // The suggested name is fixed and does not follow the theme, whose own name is "Light".
    EXPECT_EQ(dialogs.save_names, std::vector<std::string>{"Studio.sorveltheme.json"});
    EXPECT_EQ(scratch.read("light.json"), write_theme_pretty(theme_presets()[2]));

    dialogs.answers = {file("light.json")};
    // A successful import returns no status, just like a cancelled one, so the themes have to be
    // checked to tell the two apart.
    EXPECT_EQ(import_theme(dialogs, appearance), std::nullopt) << "the status stays";
    ASSERT_EQ(dialogs.open_filters.size(), 1u);
    EXPECT_EQ(dialogs.open_filters[0], (FileFilter{"Theme", {"json"}}));
    // An import replaces both themes, so the imported one is in use and is also the custom theme.
    EXPECT_EQ(appearance.active, theme_presets()[2]);
    EXPECT_EQ(appearance.custom, theme_presets()[2]);
}

TEST_F(ThemeFiles, CancelledDialogsChangeNothing) {
    // No answers are queued, which the fake dialogs treat as the user cancelling.
    EXPECT_EQ(import_theme(dialogs, appearance), std::nullopt);
    EXPECT_EQ(export_theme(dialogs, appearance.active), std::nullopt);
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"open", "save"}));
    EXPECT_EQ(appearance, make_default_appearance());
    EXPECT_TRUE(scratch.snapshot().empty());
}

// Each dialog says what it is for; one that cannot be shown gives the system's text as the status.
TEST_F(ThemeFiles, DialogsHaveTitlesAndAFailedDialogGivesItsText) {
    const std::string failure = "No such file or directory (os error 2)";
    // One failure for each of the two dialogs below.
    dialogs.answers = {std::unexpected(failure), std::unexpected(failure)};
    EXPECT_EQ(import_theme(dialogs, appearance), failure);
    EXPECT_EQ(export_theme(dialogs, appearance.active), failure);
    EXPECT_EQ(dialogs.titles,
              (std::vector<std::string>{"Import a theme file", "Export the active theme"}));
    EXPECT_EQ(appearance, make_default_appearance());
    EXPECT_TRUE(scratch.snapshot().empty());
}

TEST_F(ThemeFiles, ImportFailuresLeaveTheThemes) {
    const std::string light = write_theme_pretty(theme_presets()[2]);
    // Builds a file that is complete and correct apart from the name, so the name rule is what
    // refuses it.
    const auto with_name = [&](std::string_view name) {
        Theme theme = theme_presets()[1];
        theme.name = std::string(name);
        return json::write_document(theme, json::Layout::compact);
    };
    const std::string expected_keys =
        "expected one of `format_version`, `name`, `background`, `panel`, `surface`, `border`, "
        "`text`, `muted`, `accent`, `success`";
    struct Case {
        std::string name;
        std::string bytes;
        std::string status;
    };
    // Gets both a wrong version and an empty name. The expected message is about the version, so
    // that is checked first.
    std::string version_two = light;
    // The lengths cover the exact texts found: 19 characters for the version key with its value
    // and 7 for the quoted name. If the writer's format changed so that a text was not found,
    // replace would throw instead of leaving the file valid.
    version_two.replace(version_two.find("\"format_version\": 1"), 19, "\"format_version\": 2");
    version_two.replace(version_two.find("\"Light\""), 7, "\"\"");
    const std::vector<Case> cases{
        {"big.json", light + std::string(65'537 - light.size(), ' '),
         file("big.json") + " exceeds the 65536-byte limit"},
        {"v2.json", version_two, "Unsupported theme version"},
        {"blank.json", with_name("   "), "Theme name must contain 1 to 80 bytes"},
        {"long.json", with_name(std::string(81, 'n')), "Theme name must contain 1 to 80 bytes"},
        {"cut.json", light.substr(0, 40), "EOF while parsing a string at line 3 column 15"},
        {"extra.json", R"({"format_version":1,"comment":"mine"})",
         "unknown field `comment`, " + expected_keys + " at line 1 column 29"},
        {"short.json", R"({"format_version":1,"name":"N","background":[1,2]})",
         "invalid length 2, expected an array of length 3 at line 1 column 49"},
        {"after.json", light + "\n{}", "trailing characters at line 45 column 1"},
    };
    for (const Case& c : cases) {
        scratch.write(c.name, c.bytes);
        dialogs.answers = {file(c.name)};
        EXPECT_EQ(import_theme(dialogs, appearance), c.status) << c.name;
        // The same appearance serves all cases, so a failed import that changed even one theme
        // would be noticed at once.
        EXPECT_EQ(appearance, make_default_appearance()) << c.name;
    }
    dialogs.answers = {file("missing.json")};
    EXPECT_EQ(import_theme(dialogs, appearance),
              file("missing.json") + ": " +
                  test::system_text("No such file or directory (os error 2)", 2));
}

TEST_F(ThemeFiles, ImportBoundaries) {
    const std::string light = write_theme_pretty(theme_presets()[2]);
    // The padding brings the file to exactly the limit, and line breaks after the document are
    // allowed.
    scratch.write("exact.json", light + std::string(65'536 - light.size(), '\n'));
    EXPECT_TRUE(import_theme_file(file("exact.json"), appearance)) << "65,536 bytes are read";
    EXPECT_EQ(appearance.active, theme_presets()[2]);

    Theme long_name = theme_presets()[0];
    // One space and 79 letters make 80 bytes, the longest name allowed.
    long_name.name = " " + std::string(79, 'n');
    scratch.write("eighty.json", write_theme_pretty(long_name));
    EXPECT_TRUE(import_theme_file(file("eighty.json"), appearance));
    EXPECT_EQ(appearance.custom, long_name) << "the name is kept untrimmed";
}

TEST_F(ThemeFiles, ExportOverAFileKeepsABackupAndFailuresAreReported) {
    scratch.write("theme.json", "old");
    EXPECT_TRUE(export_theme_file(file("theme.json"), theme_presets()[0]));
    EXPECT_EQ(scratch.read("theme.json"), write_theme_pretty(theme_presets()[0]));
    // The replaced content is kept even though it was not a theme.
    EXPECT_EQ(scratch.read("theme.json.bak"), "old");

    // A file stands where the folder of the target should be.
    dialogs.answers = {file("theme.json/inside.json")};
    // Taken after the first export, so the theme and its backup must both survive the failed one.
    const auto before = scratch.snapshot();
    const auto status = export_theme(dialogs, theme_presets()[0]);
    ASSERT_TRUE(status);
    // The text of the error depends on the system, so the test asks just for a status that is not
    // empty and does not report success.
    EXPECT_NE(*status, "Theme exported");
    EXPECT_FALSE(status->empty());
    EXPECT_EQ(scratch.snapshot(), before);
}

}  // namespace
}  // namespace sorvel::studio
