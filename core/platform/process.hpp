// Starting other programs: detached ones that run on by themselves, and watched ones whose end
// the caller looks at. A program is started from its path with an argument vector: no shell and
// no search of PATH take part, so no argument can change which program runs or how.
//
// On POSIX the child is started with posix_spawn (never a bare fork, which is unsafe in a
// threaded program) and receives no descriptor above 2. On Windows the command line is built
// with windows_command_line.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "core/platform/files.hpp"

namespace sorvel::platform {

// Starts `program` with `arguments` (after the program's own name) in this process's
// environment, current folder and standard streams, and does not wait for it. On POSIX a
// detached thread collects the child when it ends, so no zombie remains; on Windows the process
// and thread handles are closed at once. A program that cannot be executed fails with the
// system's text (for example "No such file or directory (os error 2)"); so does an argument or
// program path holding a NUL byte.
[[nodiscard]] OsResult<void> start_detached(std::string_view program,
                                            std::span<const std::string> arguments);

// A program started with its standard input, output and error on the null device (on Windows
// also without a console window). Dropping the value of a process that is still running
// terminates it (see terminate).
class WatchedProcess {
public:
    [[nodiscard]] static OsResult<WatchedProcess> start(std::string_view program,
                                                        std::span<const std::string> arguments);

    WatchedProcess(WatchedProcess&& other) noexcept
        : native_(std::exchange(other.native_, invalid)), exit_code_(other.exit_code_) {}
    WatchedProcess& operator=(WatchedProcess&& other) noexcept;
    WatchedProcess(const WatchedProcess&) = delete;
    WatchedProcess& operator=(const WatchedProcess&) = delete;
    ~WatchedProcess() { terminate(); }

    // The exit code once the process has ended, or none while it runs; never blocks. A POSIX
    // child ended by a signal has the code 128 + the signal's number, so it is never 0.
    [[nodiscard]] OsResult<std::optional<std::uint32_t>> try_exit_code();

    // Blocks until the process ends and gives its exit code (as try_exit_code).
    [[nodiscard]] OsResult<std::uint32_t> wait();

    // Ends the process at once (SIGKILL; TerminateProcess) unless it has ended already, and
    // collects it, so no zombie remains. Does nothing after the exit code is known.
    void terminate() noexcept;

    // Lets the process run on, no longer watched: on POSIX a detached thread collects it when it
    // ends, so no zombie remains; on Windows its handle is closed. Does nothing once the exit
    // code is known.
    void detach() noexcept;

private:
    static constexpr std::intptr_t invalid = -1;
    explicit WatchedProcess(std::intptr_t native) : native_(native) {}
    void release() noexcept;  // forgets the process (closing its handle on Windows)

    std::intptr_t native_ = invalid;  // a pid on POSIX, a process HANDLE on Windows
    std::optional<std::uint32_t> exit_code_;
};

// What a program run to its end wrote on its standard output, and its exit code.
struct ProgramOutput {
    std::uint32_t exit_code = 0;  // as WatchedProcess::wait gives it
    std::string output;
};

// Why a program was not run to its end: the system's error, and whether the program had been
// started (its output or its end could not be read) or not (it cannot be executed, or the pipe
// or the null device for its streams could not be opened).
struct RunFailure {
    OsError error;
    bool started = false;
};

// Starts `program` with `arguments` (like WatchedProcess: standard input and error on the null
// device, on Windows no console window), reads its standard output through a pipe to the end and
// waits for it. Blocks until the program ends. A program that cannot be executed fails, not
// started, with the system's text.
[[nodiscard]] std::expected<ProgramOutput, RunFailure> run_for_output(
    std::string_view program, std::span<const std::string> arguments);

// The Windows command line of `program` and `arguments`, quoted so that the C runtime's parser
// (and CommandLineToArgvW) splits it back into exactly these texts: the program's name is put
// between quotes; an argument that is empty or holds a space, a tab, a line break or a quote is
// put between quotes, with each quote escaped by a backslash and the backslashes before a quote,
// or before the closing quote, doubled. Arguments without those characters are kept as they are.
std::string windows_command_line(std::string_view program, std::span<const std::string> arguments);

}  // namespace sorvel::platform
