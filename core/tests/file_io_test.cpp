// Size-limited reads and atomic writes: limits, exact messages, backups, failures that change
// nothing, and a destination that survives a writer killed at any moment.
#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "core/storage/file_io.hpp"
#include "testing/base/platform_expect.hpp"
#include "testing/base/scratch_folder.hpp"

#ifdef _WIN32
#include "core/platform/windows/internal.hpp"
#endif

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
    // Windows refuses to open a folder as a file: ERROR_ACCESS_DENIED.
    EXPECT_EQ(read_error(folder, 4096),
              folder + ": " + system_text("Is a directory (os error 21)", 5));
    const std::string not_found = system_text("No such file or directory (os error 2)", 2);
    EXPECT_EQ(read_error(missing, 4096), missing + ": " + not_found);
    // A name that is not UTF-8 is shown with U+FFFD in its place.
    EXPECT_EQ(read_error(scratch.path("bad\xFFname"), 10),
              scratch.path("bad\xEF\xBF\xBDname") + ": " + not_found);
}

#ifndef _WIN32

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
#endif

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
        std::string message;
    };
    const Case cases[] = {
        {"parent is a file", "file.json/inner.json", true,
         system_text("File exists (os error 17)", 183)},
        {"destination is a folder, backup", "folder", true,
         system_text("Is a directory (os error 21)", 5)},
        {"destination is a folder", "folder", false,
         "failed to persist temporary file: " + system_text("Is a directory (os error 21)", 5)},
        {"backup name is a folder", "blocked.json", true,
         "failed to persist temporary file: " + system_text("Is a directory (os error 21)", 5)},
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

// A NUL inside a path would end the name early at the system's interface, so that another entry
// (here "a") would be read or replaced: such a path is refused and nothing changes.
TEST(FileIo, PathWithNulIsRefused) {
    ScratchFolder scratch;
    scratch.write("a", "old");
    const auto before = scratch.snapshot();
    const std::string with_nul = scratch.path("a") + std::string("\0b", 2);
    const std::string invalid = system_text("Invalid argument (os error 22)", 123);
    EXPECT_EQ(read_error(with_nul, 100), with_nul + ": " + invalid);
    EXPECT_EQ(write_error(with_nul, "new", true), "failed to persist temporary file: " + invalid);
    EXPECT_EQ(write_error(scratch.path(std::string("b\0/c", 4)), "new", true), invalid);
    EXPECT_EQ(scratch.snapshot(), before);
}

#ifndef _WIN32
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

// A destination that is not a regular file, links followed, is not copied: a named pipe with an
// idle writer would block the copy forever, a link to an endless device would fill the disk. The
// write fails before anything changes. The write runs in a child process so that a copy that
// hangs fails the test.
TEST(WriteFileAtomically, BackupCopiesOnlyARegularFile) {
    ScratchFolder scratch;
    const std::string fifo = scratch.path("pipe.json");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int idle_writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(idle_writer, 0);
    std::filesystem::create_symlink("/dev/zero", scratch.path("zero.json"));
    scratch.write("real.json", "old");
    std::filesystem::create_symlink("pipe.json", scratch.path("link.json"));
    for (const std::string_view name : {"pipe.json", "zero.json", "link.json"}) {
        const std::string path = scratch.path(name);
        int result[2];
        ASSERT_EQ(::pipe(result), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string message = write_error(path, "new", true);
            (void)!::write(result[1], message.data(), message.size());
            ::_exit(0);
        }
        ::close(result[1]);
        pollfd done{result[0], POLLIN, 0};
        if (::poll(&done, 1, 20000) != 1) ::kill(child, SIGKILL);
        char message[512];
        const ssize_t length = ::read(result[0], message, sizeof message);
        ::close(result[0]);
        ::waitpid(child, nullptr, 0);
        EXPECT_EQ(std::string(message, static_cast<std::size_t>(std::max<ssize_t>(length, 0))),
                  "Cannot keep a backup of " + path + ": not a regular file");
    }
    ::close(idle_writer);
    // Nothing was made, and nothing changed (reading the pipe would block: its kind is checked).
    EXPECT_EQ(scratch.names_beginning(""),
              (std::set<std::string>{"link.json", "pipe.json", "real.json", "zero.json"}));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_EQ(std::filesystem::read_symlink(scratch.path("zero.json")), "/dev/zero");
    EXPECT_EQ(std::filesystem::read_symlink(scratch.path("link.json")), "pipe.json");
    EXPECT_EQ(scratch.read("real.json"), "old");
}

// A settings file kept as a link to a regular file (as dotfile managers keep them): the backup
// holds the bytes of the file the link leads to, and the new file replaces the link itself,
// leaving that file as it was.
TEST(WriteFileAtomically, BackupFollowsALinkToARegularFile) {
    ScratchFolder scratch;
    scratch.write("kept/settings.json", "old");
    std::filesystem::create_symlink("kept/settings.json", scratch.path("settings.json"));
    EXPECT_EQ(write_error(scratch.path("settings.json"), "new", true), "(written)");
    EXPECT_EQ(scratch.read("settings.json.bak"), "old");
    EXPECT_EQ(scratch.read("settings.json"), "new");
    EXPECT_FALSE(std::filesystem::is_symlink(scratch.path("settings.json")));
    EXPECT_EQ(scratch.read("kept/settings.json"), "old");
    // A dangling link has nothing to keep: the new file takes its place without a backup.
    std::filesystem::create_symlink("missing.json", scratch.path("dangling.json"));
    EXPECT_EQ(write_error(scratch.path("dangling.json"), "new", true), "(written)");
    EXPECT_EQ(scratch.read("dangling.json"), "new");
    EXPECT_FALSE(std::filesystem::exists(scratch.path("dangling.json.bak")));
}

// The new file and its backup keep the permission bits of the file they replace (never set-id
// bits); a new file gets 0666 less the umask.
TEST(WriteFileAtomically, KeepsThePermissionsOfTheReplacedFile) {
    const auto mode = [](const std::string& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 077777;
    };
    ScratchFolder scratch;
    for (const mode_t kept : {0600, 0444, 0640, 04700}) {
        const std::string path = scratch.path("settings-" + std::to_string(kept) + ".json");
        scratch.write(path.substr(scratch.path().size() + 1), "old");
        ASSERT_EQ(::chmod(path.c_str(), kept), 0);
        EXPECT_EQ(write_error(path, "new", true), "(written)");
        EXPECT_EQ(mode(path), kept & 0777) << std::oct << kept;
        EXPECT_EQ(mode(path + ".bak"), kept & 0777) << std::oct << kept;
        EXPECT_EQ(scratch.read(path.substr(scratch.path().size() + 1)), "new");
    }
    const mode_t old_mask = ::umask(027);
    const std::string fresh = scratch.path("fresh.json");
    EXPECT_EQ(write_error(fresh, "new", true), "(written)");
    ::umask(old_mask);
    EXPECT_EQ(mode(fresh), 0640u);
}
#else
// On Windows the attributes of the replaced file stay on the new file and its backup.
TEST(WriteFileAtomically, KeepsTheAttributesOfTheReplacedFile) {
    ScratchFolder scratch;
    scratch.write("settings.json", "old");
    const std::string path = scratch.path("settings.json");
    const std::wstring name = platform::windows::wide(path);
    const DWORD hidden = FILE_ATTRIBUTE_HIDDEN;
    ASSERT_TRUE(::SetFileAttributesW(name.c_str(), hidden));
    if ((::GetFileAttributesW(name.c_str()) & hidden) == 0) {
        GTEST_SKIP() << "this file system does not keep the hidden attribute";
    }
    ASSERT_EQ(write_error(path, "new", true), "(written)");
    EXPECT_NE(::GetFileAttributesW(name.c_str()) & hidden, 0u);
    EXPECT_NE(::GetFileAttributesW((name + L".bak").c_str()) & hidden, 0u);
    EXPECT_EQ(::GetFileAttributesW(name.c_str()) & FILE_ATTRIBUTE_TEMPORARY, 0u);
}
#endif

// A writer rewrites the file over and over, alternating two contents of different sizes, and is
// killed at a random moment. After every kill the destination holds exactly one of the two
// contents, and so does the backup once it exists. Each writer starts with the content the file
// does not hold, so every round changes the file even on a machine too loaded to let the writer
// finish more than one write.
struct KilledWriter {
    static constexpr std::string_view file = "studio-settings.json";
    std::string a = std::string(40000, 'a');
    std::string b = std::string(70000, 'b');
    unsigned first =
        0;  // the index the next writer starts from: content(first) differs from the file
    bool saw_a = false;
    bool saw_b = false;

    // What the writer writes the i-th time.
    const std::string& content(unsigned i) const { return i % 2 == 0 ? b : a; }

    void check(const ScratchFolder& scratch, int round) {
        const std::string now = scratch.read(file);
        ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
        (now == a ? saw_a : saw_b) = true;
        first = now == a ? 0 : 1;
        const std::string backup = scratch.read(std::string(file) + ".bak");
        ASSERT_TRUE(backup == a || backup == b)
            << "round " << round << ": backup of " << backup.size() << " bytes";
    }
};

#ifndef _WIN32
// The writer is a forked child, killed with SIGKILL.
TEST(WriteFileAtomically, SurvivesAWriterKilledAtAnyMoment) {
    ScratchFolder scratch;
    KilledWriter writer;
    const std::string path = scratch.path(KilledWriter::file);
    ASSERT_EQ(write_error(path, writer.a, false), "(written)");

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> pause_us(0, 3000);
    int left_behind = 0;
    for (int round = 0; round < 100; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            for (unsigned i = 0;; ++i) {
                if (!write_file_atomically(path, writer.content(writer.first + i), true)) {
                    ::_exit(1);
                }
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
        ASSERT_NO_FATAL_FAILURE(writer.check(scratch, round));
        for (const auto& name : scratch.names_beginning(".tmp")) {
            std::filesystem::remove(scratch.path(name));
            ++left_behind;
        }
    }
    EXPECT_TRUE(writer.saw_a && writer.saw_b);
    // Temporary files have no name until just before their move, so a killed writer leaves one
    // only when killed between the two.
    RecordProperty("temporary_files_left_behind", left_behind);
    EXPECT_LE(left_behind, 10) << "temporary files left behind in 100 rounds";
}
#else
// Names the file that the test program, started again as the writer, rewrites.
constexpr wchar_t writer_variable[] = L"SORVEL_TEST_ATOMIC_WRITER";

// Rewrites `path` until the process is terminated, starting with content(first); creates `path` +
// ".ready" after the first write.
[[noreturn]] void run_writer(const std::string& path, unsigned first) {
    const KilledWriter writer;
    for (unsigned i = 0;; ++i) {
        if (!write_file_atomically(path, writer.content(first + i), true)) ::ExitProcess(1);
        if (i == 0) {
            ::CloseHandle(::CreateFileW(platform::windows::wide(path + ".ready").c_str(),
                                        GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        }
    }
}

// The test program started with writer_variable set (the first content's index, one digit, then
// the path) becomes the writer before any test runs.
[[maybe_unused]] const bool started_as_writer = [] {
    std::wstring value(32768, L'\0');
    const DWORD length =
        ::GetEnvironmentVariableW(writer_variable, value.data(), static_cast<DWORD>(value.size()));
    if (length > 1 && length < value.size()) {
        run_writer(platform::windows::narrow({value.data() + 1, length - 1}),
                   value[0] == L'1' ? 1 : 0);
    }
    return false;
}();

// The writer is this test program started again, terminated with TerminateProcess.
TEST(WriteFileAtomically, SurvivesAWriterKilledAtAnyMoment) {
    ScratchFolder scratch;
    KilledWriter writer;
    const std::string path = scratch.path(KilledWriter::file);
    const std::wstring ready = platform::windows::wide(path + ".ready");
    ASSERT_EQ(write_error(path, writer.a, false), "(written)");

    std::wstring program(32768, L'\0');
    program.resize(
        ::GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
    ASSERT_FALSE(program.empty());
    std::wstring command = L"\"" + program + L"\"";

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<DWORD> pause_ms(0, 30);
    // Fewer rounds than on POSIX: starting a process costs far more than a fork.
    for (int round = 0; round < 30; ++round) {
        ::DeleteFileW(ready.c_str());
        const std::wstring job = (writer.first == 1 ? L"1" : L"0") + platform::windows::wide(path);
        ASSERT_TRUE(::SetEnvironmentVariableW(writer_variable, job.c_str()));
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        ASSERT_TRUE(::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE,
                                     CREATE_NO_WINDOW, nullptr, nullptr, &startup, &started));
        ::CloseHandle(started.hThread);
        const platform::windows::Handle process(started.hProcess);
        // Waiting for the first finished write makes every round change the file at least once.
        while (::GetFileAttributesW(ready.c_str()) == INVALID_FILE_ATTRIBUTES &&
               ::WaitForSingleObject(process.get(), 1) == WAIT_TIMEOUT) {
        }
        ::Sleep(pause_ms(random));
        ::TerminateProcess(process.get(), 99);
        ASSERT_EQ(::WaitForSingleObject(process.get(), INFINITE), WAIT_OBJECT_0);
        DWORD exit_code = 0;
        ASSERT_TRUE(::GetExitCodeProcess(process.get(), &exit_code));
        ASSERT_EQ(exit_code, 99u) << "the writer failed in round " << round;
        ASSERT_NO_FATAL_FAILURE(writer.check(scratch, round));
    }
    ::SetEnvironmentVariableW(writer_variable, nullptr);
    EXPECT_TRUE(writer.saw_a && writer.saw_b);
}
#endif

}  // namespace
}  // namespace sorvel::test
