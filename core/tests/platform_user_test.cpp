// Environment variables, the user's folders and file modification times.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/platform/environment.hpp"
#include "core/platform/file_times.hpp"
#include "core/platform/user_folders.hpp"
#include "testing/base/platform_expect.hpp"
#include "testing/base/scoped_environment.hpp"
#include "testing/base/scratch_folder.hpp"

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace sorvel {
namespace {

using test::ScopedEnvironment;
using test::ScratchFolder;

// Checks environment variables, the folders derived from them and file modification times, against
// the real process environment and real files. Tests that change variables hold a
// ScopedEnvironment, and those looping over cases make a new one for each. On Windows the user's
// folders are only checked for being absolute. Elsewhere the tests follow the chain from the XDG
// variables to HOME and then to the password database.
constexpr const char* probe = "SORVEL_TEST_PROBE_VARIABLE";

// An empty value and no value must stay apart: the first reads back as an optional holding "", the
// second as nullopt. The non-ASCII value must return with the same UTF-8 bytes.
TEST(Environment, SetEmptyIsSetAndUnsetIsNone) {
    ScopedEnvironment environment;
    environment.unset(probe);
    EXPECT_EQ(platform::environment_variable(probe), std::nullopt);
    environment.set(probe, "");
    EXPECT_EQ(platform::environment_variable(probe), std::optional<std::string>(""));
    environment.set(probe, "caf\xc3\xa9 \xe6\x97\xa5");
    EXPECT_EQ(platform::environment_variable(probe),
              std::optional<std::string>("caf\xc3\xa9 \xe6\x97\xa5"));
    ASSERT_TRUE(platform::unset_environment_variable(probe));
    EXPECT_EQ(platform::environment_variable(probe), std::nullopt);
    EXPECT_TRUE(platform::unset_environment_variable(probe)) << "removing an unset variable";
}

// An environment entry is stored as NAME=value ending in a NUL, so a name with "=" or a NUL cannot
// be told from its value or is cut short. Reading must give none as well, and not look up "A" in
// place of "A\0B".
TEST(Environment, RefusesNamesThatCannotNameAVariable) {
    for (const std::string_view name :
         {std::string_view(""), std::string_view("A=B"), std::string_view("A\0B", 3)}) {
        EXPECT_FALSE(platform::set_environment_variable(name, "x")) << name;
        EXPECT_FALSE(platform::unset_environment_variable(name)) << name;
        EXPECT_EQ(platform::environment_variable(name), std::nullopt) << name;
    }
    // The name is good here and the value is not: it would be stored as "a" alone.
    EXPECT_FALSE(platform::set_environment_variable(probe, std::string_view("a\0b", 3)));
}

#ifdef _WIN32

TEST(UserFolders, KnownFoldersAreAbsolute) {
    for (const auto& folder :
         {platform::local_app_data_folder(), platform::roaming_app_data_folder(),
          platform::profile_folder(), platform::documents_folder()}) {
        ASSERT_TRUE(folder.has_value());
        const auto parts = platform::split_path(*folder);
        // Both parts are needed for an absolute path: "C:x" has a drive but no root and depends on
        // that drive's current folder.
        EXPECT_FALSE(parts.prefix.empty()) << *folder;
        EXPECT_TRUE(parts.has_root) << *folder;
    }
    EXPECT_NE(platform::local_app_data_folder(), platform::roaming_app_data_folder());
}

#else

// The home folder the system has on record for this user, as the expected value when HOME gives
// none. It is nullopt where there is no entry or its folder is empty, as can happen in a
// container. The text is copied because getpwuid returns storage that a later call may overwrite.
std::optional<std::string> password_home() {
    const passwd* entry = ::getpwuid(::getuid());
    if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] == '\0') return {};
    return std::string(entry->pw_dir);
}

TEST(UserFolders, BaseFoldersFollowXdgVariablesOnlyWhenAbsolute) {
    struct Case {
        // The first three are what the variables are set to, with nullopt for unset; the next
        // three are the folders expected from them.
        std::optional<std::string_view> home, data, config;
        std::optional<std::string> local, roaming, profile;
    };
    const std::optional<std::string_view> unset;
    // A relative value is ignored as if unset, and "~/data" counts as relative because no shell
    // expands it. In the last case the slash ending "/h/" is not doubled when a folder is added,
    // giving /h/.local/share, while the profile folder keeps it as written.
    const std::vector<Case> cases{
        {"/h", unset, unset, "/h/.local/share", "/h/.config", "/h"},
        {"/h", "/data", "/conf", "/data", "/conf", "/h"},
        {"/h", "relative", "conf", "/h/.local/share", "/h/.config", "/h"},
        {"/h", "", "", "/h/.local/share", "/h/.config", "/h"},
        {"/h/", "~/data", unset, "/h/.local/share", "/h/.config", "/h/"},
    };
    for (const Case& c : cases) {
        ScopedEnvironment environment;
        environment.set("HOME", c.home);
        environment.set("XDG_DATA_HOME", c.data);
        environment.set("XDG_CONFIG_HOME", c.config);
        EXPECT_EQ(platform::local_app_data_folder(), c.local) << *c.home;
        EXPECT_EQ(platform::roaming_app_data_folder(), c.roaming) << *c.home;
        EXPECT_EQ(platform::profile_folder(), c.profile) << *c.home;
    }
}

// An empty HOME is treated like a missing one.
TEST(UserFolders, ProfileFallsBackToThePasswordDatabase) {
    for (const std::optional<std::string_view> home :
         {std::optional<std::string_view>(""), std::optional<std::string_view>()}) {
        ScopedEnvironment environment;
        environment.set("HOME", home);
        environment.unset("XDG_CONFIG_HOME");
        const auto expected = password_home();
        // Compared even when nothing is on record: the profile folder must then be nullopt too.
        EXPECT_EQ(platform::profile_folder(), expected);
        if (expected) {
            // With XDG_CONFIG_HOME unset, this folder is built on the profile folder, so the
            // fallback must carry through to it.
            EXPECT_EQ(platform::roaming_app_data_folder(), *expected + "/.config");
        }
    }
}

TEST(UserFolders, DocumentsComeFromUserDirsOfTheConfigFolder) {
    struct Case {
        std::string_view file;  // none written when empty
        std::optional<std::string> documents;
    };
    // The value must be in quotes and either absolute or begin with $HOME/. Leading spaces,
    // comments, other keys and a CR before the line end are tolerated, an escaped quote loses its
    // backslash, and the last of several settings wins. "$HOME/" by itself gives none and not the
    // home folder.
    const std::vector<Case> cases{
        {"", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", "HOME/Docs"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_DOCUMENTS_DIR=\"/srv/papers\"\r\n",
         "/srv/papers"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/My\\\"Docs\"\n", "HOME/My\"Docs"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", std::nullopt},
        {"XDG_DOCUMENTS_DIR=$HOME/Docs\n", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"relative/Docs\"\n", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"/first\"\nXDG_DOCUMENTS_DIR=\"$HOME/second\"\n", "HOME/second"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n", std::nullopt},
    };
    for (const Case& c : cases) {
        ScratchFolder scratch;
        ScopedEnvironment environment;
        // Home and config are separate folders here, so looking for the file under HOME would miss
        // it.
        environment.set("HOME", scratch.path("home"));
        environment.set("XDG_CONFIG_HOME", scratch.path("config"));
        if (!c.file.empty()) scratch.write("config/user-dirs.dirs", c.file);
        std::optional<std::string> expected = c.documents;
        // "HOME/" in the table stands for this case's scratch home, whose path is not known
        // beforehand. substr(4) keeps the slash, so "HOME/Docs" becomes the home path plus
        // "/Docs". Absolute expectations such as /srv/papers stay as they are.
        if (expected && expected->starts_with("HOME/")) {
            expected = scratch.path("home") + expected->substr(4);
        }
        EXPECT_EQ(platform::documents_folder(), expected) << c.file;
    }
}

// The file is looked for in .config under HOME, the same fallback the roaming folder uses.
TEST(UserFolders, UserDirsLiveInTheDefaultConfigFolderWithoutXdgConfigHome) {
    ScratchFolder scratch;
    ScopedEnvironment environment;
    environment.set("HOME", scratch.path());
    environment.unset("XDG_CONFIG_HOME");
    scratch.write(".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
    EXPECT_EQ(platform::documents_folder(), scratch.path("Documents"));
}

#endif

TEST(FileTimes, SetTimeReadsBackToTheUnit) {
    ScratchFolder scratch;
    scratch.write("file.txt", "x");
    const std::string path = scratch.path("file.txt");
    const auto before = platform::modification_time(path);
    ASSERT_TRUE(before) << before.error().text;
    // Whole seconds plus an odd fraction that both systems keep exactly.
    for (const platform::FileTime step :
         {platform::file_time_units_per_second * 3 + 1234567, -platform::file_time_units_per_second,
          platform::FileTime{1}}) {
        // Each target counts from the time first read, not from the previous target. The last one
        // is therefore a single unit after it, and a setter or reader that rounded to anything
        // coarser would miss it. The negative step shows that the time can also go back.
        const platform::FileTime target = *before + step;
        ASSERT_TRUE(platform::set_modification_time(path, target));
        EXPECT_EQ(platform::modification_time(path), target);
    }
    EXPECT_EQ(scratch.read("file.txt"), "x");
}

TEST(FileTimes, AMissingFileIsNotFound) {
    ScratchFolder scratch;
    const auto missing = platform::modification_time(scratch.path("missing.json"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, platform::ErrorKind::not_found);
    // Setting the time must fail as well, not create the file.
    EXPECT_FALSE(platform::set_modification_time(scratch.path("missing.json"), 0));
}

}  // namespace
}  // namespace sorvel
