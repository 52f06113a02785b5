// Starting programs: the Windows command-line quoting, arguments that reach a child exactly as
// given, failures with the system's text, watched processes, no zombies; and the running
// program's path and the folder listing with its link test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/platform/listing.hpp"
#include "core/platform/process.hpp"
#include "core/platform/program.hpp"
#include "testing/base/platform_expect.hpp"
#include "testing/base/scratch_folder.hpp"
#include "testing/processes/process_support.hpp"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace sorvel::test {
namespace {

namespace fs = platform;

// Checks how programs are started, watched and listed, mostly by running a small recorder program
// as the child and looking at what it reports. Detached starts are judged from a record the child
// writes, because nothing hands back their exit code. Watched starts are judged from the exit
// code, where zero means that the child's own check passed. Several tests end by counting zombie
// children, so a start that leaves its child uncollected fails even when everything else matched.
// The last tests need no child: they look at the running program's path and at folder listings.
struct QuotingCase {
    std::string argument;
    std::string quoted;
};

TEST(WindowsCommandLine, QuotesByTheRuntimeRules) {
    // Backslashes are doubled only where a quote follows them, either one in the text or the
    // closing one. So a\"b becomes "a\\\"b" (one backslash doubled, then the escaped quote), and a
    // space with one trailing backslash ends in two before the closing quote. Without a space, tab
    // or quote the text passes untouched, trailing backslash included; an empty argument still
    // needs "" or it would vanish from the line.
    const QuotingCase cases[] = {
        {"plain", "plain"},
        {"two words", "\"two words\""},
        {"", "\"\""},
        {"tab\there", "\"tab\there\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"\"", "\"\\\"\""},
        {"trailing\\", "trailing\\"},
        {"with space\\", "\"with space\\\\\""},
        {"with space\\\\", "\"with space\\\\\\\\\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},
        {"a\\b c", "\"a\\b c\""},
        {"\\\\?\\C:\\My Story", "\"\\\\?\\C:\\My Story\""},
        {"\\\\?\\C:\\Story", "\\\\?\\C:\\Story"},
    };
    for (const QuotingCase& c : cases) {
        const std::string arguments[] = {c.argument};
        EXPECT_EQ(fs::windows_command_line("C:\\Sorvel Editor.exe", arguments),
                  "\"C:\\Sorvel Editor.exe\" " + c.quoted)
            << c.argument;
    }
    // With no arguments the line ends at the program's closing quote, with no space after it. The
    // program is quoted even here, where its path holds no space.
    EXPECT_EQ(fs::windows_command_line("C:\\a.exe", {}), "\"C:\\a.exe\"");
}

// Arguments that the quoting must carry unchanged, given to one child at once.
const std::vector<std::string> awkward_arguments = {
    "plain",
    "two words",
    "",
    "say \"hi\"",
    "\"",
    "trailing\\",
    "with space\\",
    "with space\\\\",
    "a\\\"b",
    "\\\\?\\C:\\Users\\Ana\\My Story",
    "\\\\?\\UNC\\server\\share\\story",
    "Geschichte \xE2\x80\x93 \xE7\x89\xA9\xE8\xAA\x9E",
    "tab\there",
    "--exit",
};

// The child's folder comes first in the record, then its arguments in order, so one comparison
// shows both that the child inherited the test's current folder and that no argument was lost,
// split or merged.
TEST(StartDetached, ChildReceivesArgumentsFolderAndEnvironment) {
    ScratchFolder scratch;
    const std::string record = scratch.path("record");
    set_record_target(record);
    ASSERT_TRUE(fs::start_detached(recorder_program(), awkward_arguments).has_value());
    // A detached start returns while the child may still be running, so the record has to be
    // waited for before it is compared.
    const auto texts = wait_for_record(record);
    ASSERT_TRUE(texts.has_value()) << "the child left no record";
    std::vector<std::string> expected{utf8_text(std::filesystem::current_path())};
    expected.insert(expected.end(), awkward_arguments.begin(), awkward_arguments.end());
    EXPECT_EQ(*texts, expected);
    // The record can appear before the child has ended, hence the count that waits instead of an
    // immediate one.
    EXPECT_EQ(zombie_children_after_waiting(), 0);
}

TEST(StartDetached, FailuresGiveTheSystemsText) {
    ScratchFolder scratch;
    EXPECT_EQ(fs::start_detached(scratch.path("missing.exe"), {}).error().text,
              system_text("No such file or directory (os error 2)", 2));
    // The explicit length keeps the NUL inside the string; built from the bare literal it would
    // stop at "a". The system takes arguments as NUL-terminated text, so passing this on would
    // silently give the child "a", and the start must fail instead. The program path below is
    // tested the same way, with 7 + 1 + 4 = 12 bytes.
    const std::string with_nul[] = {std::string("a\0b", 3)};
    EXPECT_FALSE(fs::start_detached(recorder_program(), with_nul).has_value());
    EXPECT_FALSE(fs::start_detached(std::string("missing\0.exe", 12), {}).has_value());
}

#ifndef _WIN32
TEST(StartDetached, WindowsProgramOnLinuxIsAnExecFormatError) {
    ScratchFolder scratch;
    scratch.write("Sorvel Editor.exe", "MZ\x90\x00 not a program for this system");
    // Without the execute permission the system would refuse with a permission error before
    // looking at the contents, and the format error would not be reached.
    std::filesystem::permissions(scratch.path("Sorvel Editor.exe"),
                                 std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(fs::start_detached(scratch.path("Sorvel Editor.exe"), {}).error().text,
              "Exec format error (os error 8)");
}
#endif

// Runs the recorder to its end and gives its exit code. A failed start and a failed wait both give
// nullopt, which equals no number, so a caller comparing with 0u cannot mistake either for
// success.
std::optional<std::uint32_t> exit_of(std::vector<std::string> arguments) {
    auto process = fs::WatchedProcess::start(recorder_program(), arguments);
    if (!process) return std::nullopt;
    const auto code = process->wait();
    return code ? std::optional(*code) : std::nullopt;
}

TEST(WatchedProcess, ExitCodes) {
    set_record_target("");
    EXPECT_EQ(exit_of({"--exit", "0"}), 0u);
    EXPECT_EQ(exit_of({"--exit", "3"}), 3u);
    // A POSIX child killed by SIGABRT, or a Windows program's abort: never a success.
    const auto aborted = exit_of({"--abort"});
    // Needed before the value is read: a child that could not be started gives nullopt here.
    ASSERT_TRUE(aborted.has_value());
    EXPECT_NE(*aborted, 0u);
    if constexpr (!on_windows) {
        // A death by signal is given as 128 plus the signal's number, as shells do; SIGABRT is 6,
        // so 134.
        EXPECT_EQ(*aborted, 128u + 6u);
    }
    EXPECT_EQ(zombie_children(), 0);
}

TEST(WatchedProcess, StreamsOnTheNullDeviceAndNoOtherDescriptors) {
    set_record_target("");
#ifndef _WIN32
    // A descriptor that exec would keep open: the child must not receive it.
    const int inheritable = ::open("/dev/null", O_RDONLY);
    // Numbers 0 to 2 are the standard streams, which the child has in any case. Only a descriptor
    // from 3 up can show that an extra one was kept from it.
    ASSERT_GE(inheritable, 3);
#endif
    // The child inspects itself and answers by its exit code, so both checks run inside the
    // process they are about.
    EXPECT_EQ(exit_of({"--streams"}), 0u);
    EXPECT_EQ(exit_of({"--descriptors"}), 0u);
#ifndef _WIN32
    ::close(inheritable);
#endif
}

TEST(WatchedProcess, LookingDoesNotWaitAndTerminateCollects) {
    set_record_target("");
    const std::string sleep[] = {"--sleep"};
    auto process = fs::WatchedProcess::start(recorder_program(), sleep);
    ASSERT_TRUE(process.has_value());
    // The result has two layers: the outer one says whether the look itself succeeded, the inner
    // one is empty while the child still runs.
    const auto running = process->try_exit_code();
    ASSERT_TRUE(running.has_value());
    EXPECT_FALSE(running->has_value());
    process->terminate();
    // A single look right after terminate must already find the end, so terminate has to wait for
    // the child and not just signal it.
    const auto ended = process->try_exit_code();
    ASSERT_TRUE(ended.has_value() && ended->has_value());
    EXPECT_NE(**ended, 0u);
    // The system hands out a child's exit status once. Asking again after it was collected works
    // only because the process object keeps the code.
    EXPECT_EQ(process->wait(), **ended);
    EXPECT_EQ(zombie_children(), 0);
}

TEST(WatchedProcess, PolledEndIsSeenAndDroppingARunningProcessEndsIt) {
    set_record_target("");
    const std::string quick[] = {"--exit", "7"};
    auto process = fs::WatchedProcess::start(recorder_program(), quick);
    ASSERT_TRUE(process.has_value());
    std::optional<std::uint32_t> code;
    // Looks for a minute at least: a guard against a hang, far beyond a process start under wine
    // on a loaded machine.
    for (int i = 0; i < 6000 && !code; ++i) {
        const auto looked = process->try_exit_code();
        ASSERT_TRUE(looked.has_value());
        // Stays empty while the child runs, which keeps the loop going; 6000 looks with 10 ms
        // between them make the minute.
        code = *looked;
        if (!code) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(code, 7u);
    {
        const std::string sleep[] = {"--sleep"};
        auto dropped = fs::WatchedProcess::start(recorder_program(), sleep);
        // The destructor runs at the closing brace while the child is still sleeping. It must both
        // end the child and collect it, as a child killed but not waited for would be counted
        // below.
        ASSERT_TRUE(dropped.has_value());
    }
    EXPECT_EQ(zombie_children(), 0);
    EXPECT_EQ(fs::WatchedProcess::start(std::string("missing"), {}).error().text,
              system_text("No such file or directory (os error 2)", 2));
}

TEST(CurrentProgramPath, NamesThisTestProgram) {
    const auto path = fs::current_program_path();
    ASSERT_TRUE(path.has_value());
    // The stem leaves out the extension, so one expectation fits a program with .exe and one
    // without.
    EXPECT_EQ(utf8_path(*path).stem(), "core_tests");
    EXPECT_TRUE(std::filesystem::is_regular_file(utf8_path(*path)));
}

// Gives the entries sorted by name, since the system lists a folder in no fixed order. A failed
// listing comes back empty and so fails against an expectation that has entries.
std::vector<std::pair<std::string, fs::EntryKind>> listing(const std::string& folder) {
    std::vector<std::pair<std::string, fs::EntryKind>> entries;
    const auto listed = fs::list_folder(folder);
    if (!listed) return {};
    for (const fs::ListedEntry& entry : *listed) {
        entries.emplace_back(entry.name, entry.kind);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

TEST(ListFolder, KindsFromTheListingWithLinksNotFollowed) {
    ScratchFolder scratch;
    scratch.write("top/file.txt", "x");
    scratch.write("top/.hidden/version.json", "{}");
    scratch.make_folder("top/folder");
    // The literal is split because a hex escape takes every hex digit after it: written in one
    // piece, \x9F would swallow the "e".
    scratch.make_folder(
        "top/Gr\xC3\xBC\xC3\x9F"
        "e");
    using enum fs::EntryKind;
    // Written in byte order to match the sorted listing: "." (0x2E) comes before "G" (0x47), and
    // that before "f" (0x66).
    std::vector<std::pair<std::string, fs::EntryKind>> expected = {{".hidden", folder},
                                                                   {"Gr\xC3\xBC\xC3\x9F"
                                                                    "e",
                                                                    folder},
                                                                   {"file.txt", file},
                                                                   {"folder", folder}};
    EXPECT_EQ(listing(scratch.path("top")), expected);

    // Where links cannot be made, only this part is left out and the error checks below still run.
    // Both links must be listed as links, whatever they lead to.
    if (make_folder_link(scratch.path("top/folder"), scratch.path("top/folder-link"))) {
        expected.emplace_back("folder-link", link);
        if (make_file_link(scratch.path("top/file.txt"), scratch.path("top/file-link"))) {
            expected.emplace_back("file-link", link);
        }
        // Appended entries are not in place yet: "file-link" belongs before "file.txt", because
        // "-" (0x2D) is less than "." (0x2E).
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(listing(scratch.path("top")), expected);
    }
    EXPECT_EQ(fs::list_folder(scratch.path("missing")).error().kind, fs::ErrorKind::not_found);
    EXPECT_FALSE(fs::list_folder(scratch.path("top/file.txt")).has_value());
}

}  // namespace
}  // namespace sorvel::test
