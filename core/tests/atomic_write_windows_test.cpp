// Atomic writes on Windows survive a writer process that is terminated at any moment (the POSIX
// build tests the same with fork and SIGKILL).
#ifdef _WIN32
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/platform/windows/internal.hpp"
#include "core/storage/file_io.hpp"
#include "core/tests/scratch_folder.hpp"

namespace sorvel::test {
namespace {

using platform::windows::wide;

// Names the file that the test program, started again as a writer, rewrites.
constexpr wchar_t writer_variable[] = L"SORVEL_TEST_ATOMIC_WRITER";

std::string content_a() {
    return std::string(40000, 'a');
}
std::string content_b() {
    return std::string(70000, 'b');
}

// Rewrites `path` alternately with b and a until the process is terminated; after the first
// write, creates `path` + ".ready".
[[noreturn]] void run_writer(const std::string& path) {
    const std::string a = content_a();
    const std::string b = content_b();
    for (unsigned i = 0;; ++i) {
        if (!storage::write_file_atomically(path, i % 2 == 0 ? b : a, true)) ::ExitProcess(1);
        if (i == 0) {
            ::CloseHandle(::CreateFileW(wide(path + ".ready").c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        }
    }
}

// The test program started with writer_variable set becomes the writer before any test runs.
[[maybe_unused]] const bool started_as_writer = [] {
    std::wstring value(32768, L'\0');
    const DWORD length =
        ::GetEnvironmentVariableW(writer_variable, value.data(), static_cast<DWORD>(value.size()));
    if (length > 0 && length < value.size()) {
        run_writer(platform::windows::narrow({value.data(), length}));
    }
    return false;
}();

// A writer process rewrites the file over and over and is terminated at a random moment. After
// every termination the destination holds exactly one of the two contents, and so does the backup.
TEST(WriteFileAtomically, SurvivesAWriterTerminatedAtAnyMoment) {
    ScratchFolder scratch;
    const std::string path = scratch.path("studio-settings.json");
    const std::wstring ready = wide(path + ".ready");
    const std::string a = content_a();
    const std::string b = content_b();
    ASSERT_TRUE(storage::write_file_atomically(path, a, false));

    std::wstring program(32768, L'\0');
    program.resize(
        ::GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
    ASSERT_FALSE(program.empty());
    std::wstring command = L"\"" + program + L"\"";
    ASSERT_TRUE(::SetEnvironmentVariableW(writer_variable, wide(path).c_str()));

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<DWORD> pause_ms(0, 30);
    bool saw_a = false;
    bool saw_b = false;
    for (int round = 0; round < 30; ++round) {
        ::DeleteFileW(ready.c_str());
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

        const std::string now = scratch.read("studio-settings.json");
        ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
        (now == a ? saw_a : saw_b) = true;
        const std::string backup = scratch.read("studio-settings.json.bak");
        ASSERT_TRUE(backup == a || backup == b)
            << "round " << round << ": backup of " << backup.size() << " bytes";
    }
    ::SetEnvironmentVariableW(writer_variable, nullptr);
    EXPECT_TRUE(saw_a && saw_b);
}

}  // namespace
}  // namespace sorvel::test
#endif
