// Size-limited reads and atomic writes: limits, exact messages, backups, failures that change
// nothing, and a destination that survives a writer killed at any moment.
#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "core/storage/file_io.hpp"
#include "core/tests/scratch_folder.hpp"

namespace sorvel::test {
namespace {

using storage::read_file_limited;
using storage::write_file_atomically;

std::string read_error(std::string_view path, std::uint64_t limit) {
    auto result = read_file_limited(path, limit);
    return result ? "(read " + std::to_string(result->size()) + " bytes)" : result.error();
}

std::string write_error(std::string_view path, std::string_view bytes, bool keep_backup) {
    auto result = write_file_atomically(path, bytes, keep_backup);
    return result ? std::string("(written)") : result.error();
}

TEST(ReadFileLimited, LimitIsInclusive) {
    ScratchFolder scratch;
    scratch.write("ten.json", "0123456789");
    scratch.write("empty.json", "");
    const std::string ten = scratch.path("ten.json");
    EXPECT_EQ(read_file_limited(ten, 10), "0123456789");
    EXPECT_EQ(read_error(ten, 9), ten + " exceeds the 9-byte limit");
    EXPECT_EQ(read_file_limited(scratch.path("empty.json"), 0), "");
    EXPECT_EQ(read_error(ten, 1048576), "(read 10 bytes)");
}

TEST(ReadFileLimited, FailuresNameThePath) {
    ScratchFolder scratch;
    scratch.make_folder("folder");
    const std::string folder = scratch.path("folder");
    const std::string missing = scratch.path("missing.json");
    EXPECT_EQ(read_error(folder, 4096), folder + ": Is a directory (os error 21)");
    EXPECT_EQ(read_error(missing, 4096), missing + ": No such file or directory (os error 2)");
    // A name that is not UTF-8 is shown with U+FFFD in its place.
    EXPECT_EQ(read_error(scratch.path("bad\xFFname"), 10),
              scratch.path("bad\xEF\xBF\xBDname") + ": No such file or directory (os error 2)");
}

// A device reports size 0 and never ends: the read stops one byte past the limit.
TEST(ReadFileLimited, EndlessDeviceIsRefusedAtTheLimit) {
    if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
    EXPECT_EQ(read_error("/dev/zero", 1000), "/dev/zero exceeds the 1000-byte limit");
}

// A pipe reports size 0 but may carry more than the limit.
TEST(ReadFileLimited, PipeLargerThanTheLimitIsRefused) {
    ScratchFolder scratch;
    const std::string fifo = scratch.path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);  // never blocks on Linux
    ASSERT_GE(writer, 0);
    const std::string bytes(5000, 'x');
    ASSERT_EQ(::write(writer, bytes.data(), bytes.size()), 5000);
    EXPECT_EQ(read_error(fifo, 1000), fifo + " exceeds the 1000-byte limit");
    ::close(writer);
}

TEST(WriteFileAtomically, CreatesMissingFoldersWithoutBackup) {
    ScratchFolder scratch;
    ASSERT_EQ(write_error(scratch.path("a/b/studio-library.json"), "{}", true), "(written)");
    EXPECT_EQ(scratch.snapshot(),
              (std::set<std::string>{"a/", "a/b/", "a/b/studio-library.json={}"}));
}

TEST(WriteFileAtomically, BackupHoldsThePreviousVersion) {
    ScratchFolder scratch;
    const std::string path = scratch.path("studio-library.json");
    ASSERT_EQ(write_error(path, "one", true), "(written)");
    ASSERT_EQ(write_error(path, "two", true), "(written)");
    EXPECT_EQ(scratch.snapshot(),
              (std::set<std::string>{"studio-library.json=two", "studio-library.json.bak=one"}));
    ASSERT_EQ(write_error(path, "three", true), "(written)");
    EXPECT_EQ(scratch.snapshot(),
              (std::set<std::string>{"studio-library.json=three", "studio-library.json.bak=two"}));
    ASSERT_EQ(write_error(path, "", false), "(written)");
    EXPECT_EQ(scratch.snapshot(),
              (std::set<std::string>{"studio-library.json=", "studio-library.json.bak=two"}));
}

TEST(WriteFileAtomically, PathWithoutParent) {
    EXPECT_EQ(write_error("", "x", true), "Destination has no parent");
    EXPECT_EQ(write_error("/", "x", true), "Destination has no parent");
}

// Each failure leaves every existing entry as it was and no temporary file behind.
TEST(WriteFileAtomically, FailuresChangeNothing) {
    struct Case {
        std::string_view name;
        std::string_view destination;
        bool keep_backup;
        std::string_view message;
    };
    const Case cases[] = {
        {"parent is a file", "file.json/inner.json", true, "File exists (os error 17)"},
        {"destination is a folder, backup", "folder", true, "Is a directory (os error 21)"},
        {"destination is a folder", "folder", false,
         "failed to persist temporary file: Is a directory (os error 21)"},
        {"backup name is a folder", "blocked.json", true,
         "failed to persist temporary file: Is a directory (os error 21)"},
    };
    for (const auto& c : cases) {
        ScratchFolder scratch;
        scratch.write("file.json", "old");
        scratch.write("folder/inside.txt", "old");
        scratch.write("blocked.json", "old");
        scratch.write("blocked.json.bak/inside.txt", "old");
        const auto before = scratch.snapshot();
        EXPECT_EQ(write_error(scratch.path(c.destination), "new", c.keep_backup), c.message)
            << c.name;
        EXPECT_EQ(scratch.snapshot(), before) << c.name;
    }
}

// Root may write into any folder and read any file, so these run only as another user.
TEST(WriteFileAtomically, PermissionFailuresChangeNothing) {
    if (running_as_root()) GTEST_SKIP() << "permissions do not bind root";
    ScratchFolder scratch;
    scratch.write("locked/settings.json", "old");
    scratch.write("unreadable.json", "old");
    const auto before = scratch.snapshot();
    ASSERT_EQ(::chmod(scratch.path("locked").c_str(), 0500), 0);
    ASSERT_EQ(::chmod(scratch.path("unreadable.json").c_str(), 0200), 0);

    const std::string locked = write_error(scratch.path("locked/settings.json"), "new", true);
    EXPECT_TRUE(matches_random_name(
        locked, "Permission denied (os error 13) at path \"" + scratch.path("locked/.tmp"), 6,
        "\""))
        << locked;
    EXPECT_EQ(write_error(scratch.path("unreadable.json"), "new", true),
              "Permission denied (os error 13)");

    ASSERT_EQ(::chmod(scratch.path("unreadable.json").c_str(), 0600), 0);
    ASSERT_EQ(::chmod(scratch.path("locked").c_str(), 0700), 0);
    EXPECT_EQ(scratch.snapshot(), before);
}

// A child process rewrites the file over and over, alternating two contents of different sizes,
// and is killed with SIGKILL at a random moment. After every kill the destination holds exactly
// one of the two contents, and so does the backup once it exists.
TEST(WriteFileAtomically, SurvivesAWriterKilledAtAnyMoment) {
    ScratchFolder scratch;
    const std::string path = scratch.path("studio-settings.json");
    const std::string a(40000, 'a');
    const std::string b(70000, 'b');
    ASSERT_EQ(write_error(path, a, false), "(written)");

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> pause_us(0, 3000);
    bool saw_a = false;
    bool saw_b = false;
    for (int round = 0; round < 100; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            for (unsigned i = 0;; ++i) {
                if (!write_file_atomically(path, i % 2 == 0 ? b : a, true)) ::_exit(1);
                if (i == 0) (void)!::write(ready[1], "x", 1);
            }
        }
        ::close(ready[1]);
        char signal_byte = 0;
        // Waiting for the first finished write makes every round change the file at least once.
        ASSERT_EQ(::read(ready[0], &signal_byte, 1), 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(pause_us(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed in round " << round;

        const std::string now = scratch.read("studio-settings.json");
        ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
        (now == a ? saw_a : saw_b) = true;
        const std::string backup = scratch.read("studio-settings.json.bak");
        ASSERT_TRUE(backup == a || backup == b)
            << "round " << round << ": backup of " << backup.size() << " bytes";
    }
    EXPECT_TRUE(saw_a && saw_b);
}

}  // namespace
}  // namespace sorvel::test
#endif
