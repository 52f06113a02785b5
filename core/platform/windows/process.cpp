// Starting programs on Windows: CreateProcessW with a quoted command line, process handles
// for their end.
#include <vector>

#include "core/platform/process.hpp"
#include "core/platform/windows/internal.hpp"

namespace sorvel::platform {
namespace {

using windows::fail;
using windows::Handle;

// The names of the call: the program's path and the command line, or the error for a NUL byte.
struct CallNames {
    std::wstring application;
    std::wstring command_line;
};

// A NUL is refused before anything starts, since it would end the command line early and drop the
// arguments after it. In the program's path it gives ERROR_INVALID_NAME, in an argument
// ERROR_INVALID_PARAMETER.
[[nodiscard]] OsResult<CallNames> call_names(std::string_view program,
                                             std::span<const std::string> arguments) {
    const auto application = windows::path_name(program);
    if (!application) return std::unexpected(application.error());
    for (const std::string& argument : arguments) {
        if (argument.find('\0') != std::string::npos) {
            return std::unexpected(os_error(ERROR_INVALID_PARAMETER));
        }
    }
    return CallNames{*application, windows::wide(windows_command_line(program, arguments))};
}

// An inheritable handle to the null device.
Handle open_null(DWORD access) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return Handle(::CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                OPEN_EXISTING, 0, nullptr));
}

// A process-creation attribute list that limits inheritance to the given handles.
class InheritList {
public:
    // The handles are kept as a member because the attribute list stores a pointer to them, not a
    // copy; they must stay in place until the list is deleted.
    explicit InheritList(std::vector<HANDLE> handles) : handles_(std::move(handles)) {}
    InheritList(const InheritList&) = delete;
    InheritList& operator=(const InheritList&) = delete;
    ~InheritList() {
        // Only a list that was initialized may be deleted, which ready_ records; this also covers
        // a build() that failed at the update.
        if (ready_) ::DeleteProcThreadAttributeList(list());
    }

    // The returned pointer leads into storage_, so this object has to outlive the CreateProcessW
    // call that uses it.
    [[nodiscard]] OsResult<LPPROC_THREAD_ATTRIBUTE_LIST> build() {
        // The first call has no buffer and is expected to fail; it is made only for the size it
        // writes here. The second call, on storage of that size, is the one whose result counts.
        SIZE_T size = 0;
        ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        storage_.resize(size);
        if (!::InitializeProcThreadAttributeList(list(), 1, 0, &size)) return fail();
        ready_ = true;
        if (!::UpdateProcThreadAttribute(list(), 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                         handles_.data(), handles_.size() * sizeof(HANDLE), nullptr,
                                         nullptr)) {
            return fail();
        }
        return list();
    }

private:
    LPPROC_THREAD_ATTRIBUTE_LIST list() {
        return reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
    }
    std::vector<HANDLE> handles_;
    std::vector<unsigned char> storage_;
    bool ready_ = false;
};

// Starts the program without a console window, with the three standard handles given, which are
// the only handles it inherits. Gives the new process's handle; its thread handle is closed.
[[nodiscard]] OsResult<HANDLE> start_with_handles(CallNames& names, HANDLE input, HANDLE output,
                                                  HANDLE error) {
    // When output and error are one handle it is listed once, so the list holds no duplicate. The
    // handles must be inheritable themselves; the list narrows inheritance and does not grant it.
    InheritList inherit(output == error ? std::vector<HANDLE>{input, output}
                                        : std::vector<HANDLE>{input, output, error});
    const auto attributes = inherit.build();
    if (!attributes) return std::unexpected(attributes.error());
    STARTUPINFOEXW startup{};
    // The size of the extended structure, together with EXTENDED_STARTUPINFO_PRESENT, tells the
    // system that lpAttributeList follows the plain startup data.
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = input;
    startup.StartupInfo.hStdOutput = output;
    startup.StartupInfo.hStdError = error;
    startup.lpAttributeList = *attributes;
    PROCESS_INFORMATION created{};
    // CreateProcessW may write into the command line, hence the mutable buffer and the non-const
    // `names`. Inheritance has to be TRUE here, or the handle list and the standard handles would
    // not reach the child.
    if (!::CreateProcessW(names.application.c_str(), names.command_line.data(), nullptr, nullptr,
                          TRUE, CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                          &startup.StartupInfo, &created)) {
        return fail();
    }
    ::CloseHandle(created.hThread);
    // The caller takes over this handle and has to close it.
    return created.hProcess;
}

}  // namespace

// The child inherits no handle of this process; a console program shares this process's console.
OsResult<void> start_detached(std::string_view program, std::span<const std::string> arguments) {
    // No standard handles are set up and inheritance is off. Both returned handles are closed at
    // once, which does not end the program; it runs on with nothing here left to wait for it.
    auto names = call_names(program, arguments);
    if (!names) return std::unexpected(names.error());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION created{};
    if (!::CreateProcessW(names->application.c_str(), names->command_line.data(), nullptr, nullptr,
                          FALSE, 0, nullptr, nullptr, &startup, &created)) {
        return fail();
    }
    ::CloseHandle(created.hThread);
    ::CloseHandle(created.hProcess);
    return {};
}

// Input reads from the null device, and output and error share one handle to it, so the program's
// output is discarded. This process's copies close on return while the child keeps its own; the
// process handle passes to the WatchedProcess as an integer.
OsResult<WatchedProcess> WatchedProcess::start(std::string_view program,
                                               std::span<const std::string> arguments) {
    auto names = call_names(program, arguments);
    if (!names) return std::unexpected(names.error());
    const Handle input = open_null(GENERIC_READ);
    if (!input.valid()) return fail();
    const Handle output = open_null(GENERIC_WRITE);
    if (!output.valid()) return fail();
    const auto process = start_with_handles(*names, input.get(), output.get(), output.get());
    if (!process) return std::unexpected(process.error());
    return WatchedProcess(reinterpret_cast<std::intptr_t>(*process));
}

// The pipe carries standard output only; standard error goes to the null device. The call blocks
// until the output ends and the process has exited. In a failure, `started` tells whether the
// program had been started by then.
std::expected<ProgramOutput, RunFailure> run_for_output(std::string_view program,
                                                        std::span<const std::string> arguments) {
    const auto failure = [](OsError cause, bool started) {
        return std::unexpected(RunFailure{std::move(cause), started});
    };
    auto names = call_names(program, arguments);
    if (!names) return failure(names.error(), false);
    const Handle input = open_null(GENERIC_READ);
    if (!input.valid()) return failure(fail().error(), false);
    const Handle error = open_null(GENERIC_WRITE);
    if (!error.valid()) return failure(fail().error(), false);
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    // CreatePipe applies these attributes to both ends, though the child needs only the write end.
    // The read end is therefore made non-inheritable right afterwards.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (!::CreatePipe(&read_end, &write_end, &inheritable, 0)) {
        return failure(fail().error(), false);
    }
    const Handle reading(read_end);
    ::SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
    // Declared outside the block so that it outlives `writing`; the empty error is replaced by the
    // result of the start. If this process kept its write end open, the pipe would never report
    // its end and the loop below would not finish.
    OsResult<HANDLE> started = std::unexpected(OsError{});
    {
        const Handle writing(write_end);  // closed after the start: only the child writes then
        started = start_with_handles(*names, input.get(), writing.get(), error.get());
    }
    if (!started) return failure(started.error(), false);
    const Handle process(*started);

    ProgramOutput result;
    char buffer[4096];
    DWORD read_error = ERROR_SUCCESS;
    // The output is drained before the wait for the exit. A child that fills the pipe blocks until
    // someone reads, so waiting first could leave both processes waiting for each other. 10000
    // bytes of output take at least three reads of up to 4096.
    for (;;) {
        DWORD count = 0;
        if (!::ReadFile(reading.get(), buffer, sizeof buffer, &count, nullptr)) {
            // ERROR_BROKEN_PIPE is the normal end: the last write end has closed. For another
            // error the code is saved before TerminateProcess can overwrite it, and the child is
            // ended so that the wait below does not depend on a child whose output is no longer
            // read.
            if (const DWORD code = ::GetLastError(); code != ERROR_BROKEN_PIPE) {
                read_error = code;
                ::TerminateProcess(process.get(), 1);
            }
            break;
        }
        if (count == 0) break;
        result.output.append(buffer, count);
    }
    DWORD code = 0;
    if (::WaitForSingleObject(process.get(), INFINITE) == WAIT_FAILED) {
        return failure(fail().error(), true);
    }
    // Reported only after the wait, so the process has already ended when the caller learns of the
    // read error.
    if (read_error != ERROR_SUCCESS) return failure(os_error(read_error), true);
    if (!::GetExitCodeProcess(process.get(), &code)) return failure(fail().error(), true);
    result.exit_code = code;
    return result;
}

// Gives an empty optional while the process runs. The first call that sees the end stores the code
// and closes the handle; later calls answer from exit_code_. With neither a stored code nor a
// handle, as after detach(), the result is ERROR_INVALID_HANDLE.
OsResult<std::optional<std::uint32_t>> WatchedProcess::try_exit_code() {
    if (exit_code_) return exit_code_;
    if (native_ == invalid) return std::unexpected(os_error(ERROR_INVALID_HANDLE));
    const auto process = reinterpret_cast<HANDLE>(native_);
    // A zero timeout only tests the state. Asking for the exit code alone would not do: a running
    // process reports STILL_ACTIVE (259), which a program may also return as its real exit code.
    const DWORD waited = ::WaitForSingleObject(process, 0);
    if (waited == WAIT_TIMEOUT) return std::nullopt;
    if (waited != WAIT_OBJECT_0) return fail();
    DWORD code = 0;
    if (!::GetExitCodeProcess(process, &code)) return fail();
    exit_code_ = code;
    release();
    return exit_code_;
}

// Blocks only while a handle is held and no code is stored, then leaves reading, storing and
// closing to try_exit_code(). The outer result holds the error, the inner optional the code, hence
// the two checks.
OsResult<std::uint32_t> WatchedProcess::wait() {
    if (!exit_code_ && native_ != invalid &&
        ::WaitForSingleObject(reinterpret_cast<HANDLE>(native_), INFINITE) == WAIT_FAILED) {
        return fail();
    }
    const auto code = try_exit_code();
    if (!code) return std::unexpected(code.error());
    if (!*code) return std::unexpected(os_error(ERROR_INVALID_HANDLE));
    return **code;
}

// Ending a process is asynchronous, so the wait comes before the exit code is read. A process that
// had already ended keeps its own code; one ended here gets 1. Without a handle nothing happens.
void WatchedProcess::terminate() noexcept {
    if (native_ == invalid) return;
    const auto process = reinterpret_cast<HANDLE>(native_);
    ::TerminateProcess(process, 1);  // fails harmlessly when the process has ended
    ::WaitForSingleObject(process, INFINITE);
    DWORD code = 1;
    if (::GetExitCodeProcess(process, &code)) exit_code_ = code;
    release();
}

// Closing the handle leaves the process running. A code already stored in exit_code_ stays
// readable.
void WatchedProcess::detach() noexcept {
    release();
}

// Resetting native_ makes a second call do nothing, so the handle is not closed twice.
void WatchedProcess::release() noexcept {
    if (native_ != invalid) ::CloseHandle(reinterpret_cast<HANDLE>(native_));
    native_ = invalid;
}

}  // namespace sorvel::platform
