// Registering installations (invariants, completeness, limits, writes only on change) and the
// silent scan of the install folder (dot and staging folders, links, nothing new, nothing written).
#include <gtest/gtest.h>

#include "core/platform/files.hpp"
#include "editors/installations.hpp"
#include "editors/tests/editors_fixtures.hpp"
#include "testing/base/platform_expect.hpp"

namespace sorvel::test {
namespace {

using editors::discover_installations;
using editors::register_installation;
using studio::Installation;
using studio::Library;

using Installations = EditorsTest;

// These tests build installation folders on disk, register or scan them, and compare both the
// library in memory and the saved file. Registration resolves the chosen folder to its canonical
// path, checks the record and the programs, replaces any entry of the same version and saves only
// if something changed. The scan applies this to the folders directly inside the install root and
// stays silent about what it passes over. The last test checks lookup and removal on plain lists,
// without touching the disk.
const std::string incomplete =
    "Choose a complete Sorvel Editor installation with valid version metadata";

// A path that cannot be resolved becomes a text that matches no real root, so the comparison fails
// visibly and the test does not stop on an empty optional.
std::string canonical(const std::string& path) {
    return platform::canonical(path).value_or("(no canonical path)");
}

// Success becomes a text too, so one EXPECT_EQ covers both outcomes and prints the actual message
// when they differ.
std::string register_error(Library& library, const std::string& folder) {
    const auto result = register_installation(library, folder);
    return result ? std::string("(registered)") : result.error();
}

TEST_F(Installations, RegisteringAddsOncePerVersionAndWritesOnlyOnChange) {
    make_installation("editors/a", "1.2.0");
    make_installation("editors/b", "1.2.0");
    make_installation("editors/c", "1.3.0");
    const std::string a = canonical(scratch_.path("editors/a"));
    const std::string b = canonical(scratch_.path("editors/b"));
    const std::string c = canonical(scratch_.path("editors/c"));
    Library library;
    // The trailing slash must not reach the list: the entry below holds the canonical path.
    ASSERT_TRUE(register_installation(library, scratch_.path("editors/a/")).has_value());
    ASSERT_TRUE(register_installation(library, c).has_value());
    EXPECT_EQ(library.installations,
              (std::vector<Installation>{{"1.2.0", a, "stable"}, {"1.3.0", c, "stable"}}));

    const auto written = library_time();
    const std::string bytes = library_bytes();
    // Registering an identical entry must skip the save. The time shows a rewrite with equal
    // content, which the bytes alone would miss.
    ASSERT_TRUE(register_installation(library, a).has_value());
    EXPECT_EQ(library_time(), written);
    EXPECT_EQ(library_bytes(), bytes);

    // A new channel replaces the entry; another folder of the same version replaces it too.
    make_installation("editors/a", "1.2.0", "beta");
    // Replacing means removing and appending, so 1.2.0 moves behind 1.3.0 and the order of the
    // list changes.
    ASSERT_TRUE(register_installation(library, a).has_value());
    EXPECT_EQ(library.installations,
              (std::vector<Installation>{{"1.3.0", c, "stable"}, {"1.2.0", a, "beta"}}));
    // Folder b has the same version as a, so a's entry goes and the list still has one entry for
    // 1.2.0.
    ASSERT_TRUE(register_installation(library, b).has_value());
    EXPECT_EQ(library.installations,
              (std::vector<Installation>{{"1.3.0", c, "stable"}, {"1.2.0", b, "stable"}}));
    EXPECT_EQ(saved_library(), library);
}

TEST_F(Installations, IncompleteFoldersAreRefused) {
    make_installation("format2", "1.0.0");
    // The folder was complete until this overwrites its record with project format 2, which leaves
    // the format as the only reason to refuse it.
    scratch_.write("format2/editor-version.json", version_record("1.0.0", "stable", 2));
    make_installation("cli-folder", "1.0.0", {}, false);
    scratch_.write("cli-folder/Sorvel Editor.exe", "p");
    scratch_.write("cli-folder/sorvel-player.exe", "p");
    // A folder bearing a program's name must not count as that program.
    scratch_.make_folder("cli-folder/sorvel-cli.exe");
    // All three programs are present here, so the refusal can only come from the zero in "02".
    make_installation("leading-zero", "1.02.0");
    make_installation("no-player", "1.0.0", {}, false);
    scratch_.write("no-player/Sorvel Editor.exe", "p");
    scratch_.write("no-player/sorvel-cli.exe", "p");
    scratch_.write("bad-json/editor-version.json", "{\"schema\":1}");
    scratch_.make_folder("no-record");

    Library library;
    EXPECT_EQ(register_error(library, scratch_.path("format2")), incomplete);
    EXPECT_EQ(register_error(library, scratch_.path("cli-folder")), incomplete);
    EXPECT_EQ(register_error(library, scratch_.path("leading-zero")), incomplete);
    EXPECT_EQ(register_error(library, scratch_.path("no-player")), incomplete);
    // A record the reader rejects gives the reader's own message. Column 12 is the closing brace
    // of {"schema":1}, where the missing field is noticed.
    EXPECT_EQ(register_error(library, scratch_.path("bad-json")),
              "missing field `version` at line 1 column 12");
    const std::string not_found = system_text("No such file or directory (os error 2)", 2);
    EXPECT_EQ(register_error(library, scratch_.path("no-record")),
              canonical(scratch_.path("no-record")) + native("/editor-version.json: ") + not_found);
    // A folder that does not exist fails before a record path is formed, so the system's message
    // stands without a path in front.
    EXPECT_EQ(register_error(library, scratch_.path("missing")), not_found);
    EXPECT_TRUE(library.installations.empty());
    // A refused folder must not even create the library file.
    EXPECT_FALSE(library_exists());
}

TEST_F(Installations, VersionRecordLimit) {
    std::string record = version_record("1.0.0");
    // Trailing spaces are valid after the JSON value, so the record stays readable at exactly 4096
    // bytes and one more space tests the limit alone.
    record.resize(4096, ' ');
    make_installation("exact", "1.0.0");
    scratch_.write("exact/editor-version.json", record);
    make_installation("over", "1.1.0");
    scratch_.write("over/editor-version.json", record + " ");
    Library library;
    EXPECT_EQ(register_error(library, scratch_.path("exact")), "(registered)");
    const std::string over = canonical(scratch_.path("over"));
    EXPECT_EQ(register_error(library, over),
              over + native("/editor-version.json") + " exceeds the 4096-byte limit");
}

TEST_F(Installations, ScanRegistersPlainFoldersOnlyAndWritesNothingWhenNothingIsNew) {
    make_installation("editors/1.2.0", "1.2.0");
    // Both dot folders are complete installations, so only their names can keep them out of the
    // list.
    make_installation("editors/.install-x1Y2z3", "1.3.0");
    make_installation("editors/.hidden", "1.4.0");
    make_installation("outside/1.5.0", "1.5.0");
    make_installation("editors/record-folder", "1.6.0");
    scratch_.make_folder("editors/plain");
    scratch_.write("editors/file", "x");
    // Creating a link can fail on some systems; the checks that depend on it are then skipped.
    const bool linked =
        make_folder_link(scratch_.path("outside/1.5.0"), scratch_.path("editors/link"));
    // A folder named like the record is no record.
    std::filesystem::remove(utf8_path(scratch_.path("editors/record-folder/editor-version.json")));
    scratch_.make_folder("editors/record-folder/editor-version.json");

    studio::Preferences preferences;
    preferences.install_root = scratch_.path("editors");
    Library library;
    discover_installations(library, preferences);
    const std::vector<Installation> found = {
        {"1.2.0", canonical(scratch_.path("editors/1.2.0")), "stable"}};
    EXPECT_EQ(library.installations, found);
    // The scan saves what it finds, so the file must agree with memory.
    EXPECT_EQ(saved_library().installations, found);
    if (linked) {
        // The linked installation itself registers when it is chosen directly.
        EXPECT_EQ(register_error(library, scratch_.path("editors/link")), "(registered)");
        // The link is resolved on registration: the entry, appended last, names the target folder
        // and not the link.
        EXPECT_EQ(library.installations.back().root, canonical(scratch_.path("outside/1.5.0")));
    }

    // Taken after the optional registration above, which writes the file itself.
    const auto written = library_time();
    const std::string bytes = library_bytes();
    // The second scan meets 1.2.0 again, already listed with the same root and channel, so it has
    // no reason to save.
    discover_installations(library, preferences);
    EXPECT_EQ(library_time(), written);
    EXPECT_EQ(library_bytes(), bytes);
}

TEST_F(Installations, ScanOfAMissingInstallFolderReportsNothing) {
    studio::Preferences preferences;
    preferences.install_root = scratch_.path("missing");
    Library library;
    discover_installations(library, preferences);
    EXPECT_TRUE(library.installations.empty());
    EXPECT_FALSE(library_exists());
}

TEST(FindInstallation, VersionRootAndChannelMustAllMatch) {
    const std::vector<Installation> listed = {{"1.2.0", "/e/a", "stable"}};
    // Roots are compared by component, so the doubled and the trailing slash do not matter.
    EXPECT_TRUE(editors::find_installation(listed, "1.2.0", "/e//a/", "stable"));
    EXPECT_FALSE(editors::find_installation(listed, "1.2.0", "/e/a", "beta"));
    EXPECT_FALSE(editors::find_installation(listed, "1.2.0", "/e/b", "stable"));
    // Versions are compared as text: "1.2.00" is not "1.2.0".
    EXPECT_FALSE(editors::find_installation(listed, "1.2.00", "/e/a", "stable"));
    std::vector<Installation> several = {
        {"1.2.0", "/a", "s"}, {"1.3.0", "/b", "s"}, {"1.2.0", "/c", "s"}, {"1.2.0-rc", "/d", "s"}};
    // Removal takes both exact matches, /a and /c, and keeps 1.2.0-rc, which merely begins with
    // the same text.
    editors::remove_installations_with_version(several, "1.2.0");
    EXPECT_EQ(several, (std::vector<Installation>{{"1.3.0", "/b", "s"}, {"1.2.0-rc", "/d", "s"}}));
}

}  // namespace
}  // namespace sorvel::test
