// Starting programs on POSIX: posix_spawn with an argument vector, waitpid for their end.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "core/platform/posix/internal.hpp"
#include "core/platform/process.hpp"

extern char** environ;

namespace sorvel::platform {
namespace {

// The attributes and file actions of one spawn, released when dropped.
class SpawnSetup {
public:
    SpawnSetup() {
        ::posix_spawn_file_actions_init(&actions_);
        ::posix_spawnattr_init(&attributes_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    ~SpawnSetup() {
        ::posix_spawnattr_destroy(&attributes_);
        ::posix_spawn_file_actions_destroy(&actions_);
    }
    posix_spawn_file_actions_t* actions() { return &actions_; }
    posix_spawnattr_t* attributes() { return &attributes_; }

private:
    posix_spawn_file_actions_t actions_{};
    posix_spawnattr_t attributes_{};
};

// Starts the program; with `quiet` its standard streams are the null device, except its standard
// output when `output` names a descriptor (which becomes the child's descriptor 1). The child gets
// no descriptor above 2, an empty signal mask and the default action for SIGPIPE, whatever this
// process uses.
[[nodiscard]] OsResult<pid_t> spawn(std::string_view program,
                                    std::span<const std::string> arguments, bool quiet,
                                    int output = -1) {
    std::vector<std::string> texts;
    texts.reserve(arguments.size() + 1);
    texts.emplace_back(program);
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts) {
        if (text.find('\0') != std::string::npos) return std::unexpected(os_error(EINVAL));
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);

    SpawnSetup setup;
    int failed = 0;
    if (quiet) {
        failed = ::posix_spawn_file_actions_addopen(setup.actions(), 0, "/dev/null", O_RDONLY, 0);
        if (failed == 0) {
            failed =
                ::posix_spawn_file_actions_addopen(setup.actions(), 2, "/dev/null", O_WRONLY, 0);
        }
        if (failed == 0) {
            failed = output >= 0 ? ::posix_spawn_file_actions_adddup2(setup.actions(), output, 1)
                                 : ::posix_spawn_file_actions_adddup2(setup.actions(), 2, 1);
        }
    }
    if (failed == 0) failed = ::posix_spawn_file_actions_addclosefrom_np(setup.actions(), 3);
    sigset_t signals;
    sigemptyset(&signals);
    if (failed == 0) failed = ::posix_spawnattr_setsigmask(setup.attributes(), &signals);
    sigaddset(&signals, SIGPIPE);
    if (failed == 0) failed = ::posix_spawnattr_setsigdefault(setup.attributes(), &signals);
    if (failed == 0) {
        failed = ::posix_spawnattr_setflags(setup.attributes(),
                                            POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    pid_t pid = 0;
    if (failed == 0) {
        // glibc's posix_spawn reports a failed exec as its own result.
        failed =
            ::posix_spawn(&pid, argv[0], setup.actions(), setup.attributes(), argv.data(), environ);
    }
    if (failed != 0) return std::unexpected(os_error(static_cast<std::uint32_t>(failed)));
    return pid;
}

// The exit code of a wait status: the code of a normal exit, 128 + the signal of a killed child.
std::uint32_t exit_code_of(int status) {
    if (WIFEXITED(status)) return static_cast<std::uint32_t>(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return 128u + static_cast<std::uint32_t>(WTERMSIG(status));
    return 255;
}

// waitpid, resumed after interruptions by signals.
pid_t wait_for(pid_t pid, int& status, int options) {
    pid_t result = 0;
    do {
        result = ::waitpid(pid, &status, options);
    } while (result < 0 && errno == EINTR);
    return result;
}

}  // namespace

OsResult<void> start_detached(std::string_view program, std::span<const std::string> arguments) {
    const auto pid = spawn(program, arguments, false);
    if (!pid) return std::unexpected(pid.error());
    std::thread([child = *pid] {
        int status = 0;
        wait_for(child, status, 0);
    }).detach();
    return {};
}

OsResult<WatchedProcess> WatchedProcess::start(std::string_view program,
                                               std::span<const std::string> arguments) {
    const auto pid = spawn(program, arguments, true);
    if (!pid) return std::unexpected(pid.error());
    return WatchedProcess(*pid);
}

OsResult<std::optional<std::uint32_t>> WatchedProcess::try_exit_code() {
    if (exit_code_) return exit_code_;
    if (native_ == invalid) return std::unexpected(os_error(ECHILD));
    int status = 0;
    const pid_t result = wait_for(static_cast<pid_t>(native_), status, WNOHANG);
    if (result < 0) return posix::fail();
    if (result == 0) return std::nullopt;
    exit_code_ = exit_code_of(status);
    release();
    return exit_code_;
}

OsResult<std::uint32_t> WatchedProcess::wait() {
    if (exit_code_) return *exit_code_;
    if (native_ == invalid) return std::unexpected(os_error(ECHILD));
    int status = 0;
    if (wait_for(static_cast<pid_t>(native_), status, 0) < 0) return posix::fail();
    exit_code_ = exit_code_of(status);
    release();
    return *exit_code_;
}

void WatchedProcess::terminate() noexcept {
    if (native_ == invalid) return;
    const auto pid = static_cast<pid_t>(native_);
    ::kill(pid, SIGKILL);  // fails harmlessly when the child has ended and waits to be collected
    int status = 0;
    if (wait_for(pid, status, 0) == pid) exit_code_ = exit_code_of(status);
    release();
}

std::expected<ProgramOutput, RunFailure> run_for_output(std::string_view program,
                                                        std::span<const std::string> arguments) {
    const auto failure = [](OsError cause, bool started) {
        return std::unexpected(RunFailure{std::move(cause), started});
    };
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) return failure(posix::fail().error(), false);
    File reading(ends[0]);
    const auto pid = spawn(program, arguments, true, ends[1]);
    ::close(ends[1]);  // only the child writes now, so the pipe ends when the child does
    if (!pid) return failure(pid.error(), false);

    ProgramOutput result;
    std::optional<OsError> read_error;
    char buffer[4096];
    for (;;) {
        const auto count = reading.read(buffer);
        if (!count) {
            read_error = count.error();
            ::kill(*pid, SIGKILL);
            break;
        }
        if (*count == 0) break;
        result.output.append(buffer, *count);
    }
    reading.close();
    int status = 0;
    if (wait_for(*pid, status, 0) < 0) return failure(posix::fail().error(), true);
    if (read_error) return failure(std::move(*read_error), true);
    result.exit_code = exit_code_of(status);
    return result;
}

void WatchedProcess::detach() noexcept {
    if (native_ == invalid) return;
    try {
        std::thread([child = static_cast<pid_t>(native_)] {
            int status = 0;
            wait_for(child, status, 0);
        }).detach();
    } catch (...) {
        // No thread for the collector: the ended child stays a zombie until this process ends.
    }
    release();
}

void WatchedProcess::release() noexcept {
    native_ = invalid;
}

}  // namespace sorvel::platform
