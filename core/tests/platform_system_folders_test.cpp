// The system's temporary folder and private folders.
#include <gtest/gtest.h>

#include "core/platform/system_folders.hpp"
#include "core/platform/temp.hpp"
#include "testing/base/scoped_environment.hpp"
#include "testing/base/scratch_folder.hpp"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace sorvel::platform {
namespace {

using test::ScratchFolder;

// Checks the folders the system provides and the private ones the program creates for itself. The
// first tests ask for a folder and confirm through its metadata that it exists. The others create
// private folders inside a scratch folder and check refusal, removal and permissions.
TEST(SystemFolders, TemporaryFolderExists) {
    const auto folder = system_temp_folder();
    ASSERT_TRUE(folder.has_value()) << folder.error().text;
    const auto info = metadata(*folder);
    ASSERT_TRUE(info.has_value()) << info.error().text;
    EXPECT_EQ(info->kind, FileKind::folder);
}

TEST(SystemFolders, ProgramFolderExists) {
    const auto folder = system_program_folder();
    ASSERT_TRUE(folder.has_value()) << folder.error().text;
    EXPECT_EQ(metadata(*folder).value_or(Metadata{}).kind, FileKind::folder) << *folder;
}

// Creation must fail on a name already in use, so success tells the caller that the folder is its
// own and new. A missing parent is an error too and is not created along the way.
TEST(SystemFolders, PrivateFolderIsCreatedOnce) {
    const ScratchFolder scratch;
    const std::string path = scratch.path("private");
    ASSERT_TRUE(create_private_folder(path).has_value());
    EXPECT_EQ(create_private_folder(path).error().kind, ErrorKind::already_exists);
    EXPECT_EQ(create_private_folder(scratch.path("missing/private")).error().kind,
              ErrorKind::not_found);
}

TEST(SystemFolders, PrivateTemporaryFolderIsRemovedWhenDropped) {
    const ScratchFolder scratch;
    std::string path;
    {
        auto folder = TempFolder::create_private_in(scratch.path(), "job-");
        ASSERT_TRUE(folder.has_value()) << folder.error();
        path = folder->path();
        // Cuts the scratch path and one separator off the front, since exists takes a name
        // relative to the scratch folder.
        EXPECT_TRUE(scratch.exists(path.substr(scratch.path().size() + 1)));
    }
    EXPECT_TRUE(scratch.names_beginning("").empty());
}

#ifndef _WIN32
// The variable's value is given back as it stands. An empty value counts as unset, and both lead
// to /tmp.
TEST(SystemFolders, TemporaryFolderFollowsTmpdir) {
    test::ScopedEnvironment environment;
    environment.set("TMPDIR", "/var/tmp/x");
    EXPECT_EQ(system_temp_folder().value(), "/var/tmp/x");
    environment.set("TMPDIR", "");
    EXPECT_EQ(system_temp_folder().value(), "/tmp");
    environment.unset("TMPDIR");
    EXPECT_EQ(system_temp_folder().value(), "/tmp");
}

// Whatever the umask, only the owner may enter the folder.
TEST(SystemFolders, PrivateFolderHasModeSevenHundred) {
    const ScratchFolder scratch;
    // A mask of 0 strips nothing, so the creation itself must ask for no more than 0700. A mask of
    // 0777 strips every permission, so the mode given at creation is not enough and has to be set
    // again afterwards.
    for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0777}}) {
        // The umask belongs to the whole process, so it is put back before the first assertion,
        // which could leave the test early.
        const mode_t previous = ::umask(mask);
        const std::string path = scratch.path("private" + std::to_string(mask));
        const auto made = create_private_folder(path);
        ::umask(previous);
        ASSERT_TRUE(made.has_value()) << made.error().text;
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        // The mask 07777 drops the file type but keeps the set-id and sticky bits, so a stray one
        // of those fails as well.
        EXPECT_EQ(info.st_mode & 07777, 0700u) << mask;
    }
}
#endif

}  // namespace
}  // namespace sorvel::platform
