// Tests' and benchmarks' child processes (POSIX): a program started with arguments, changed
// environment variables and a working folder; its standard error kept; its end waited for with a
// bound, past which it is killed.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <expected>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace sorvel::test {

struct ChildResult {
    int exit_code = -1;  // -1 when the child did not exit normally or could not start
    std::string error_output;
};

struct ChildOptions {
    std::vector<std::string> arguments;
    // Variables set (or, with none, removed) for the child; the rest are inherited.
    std::map<std::string, std::optional<std::string>> environment;
    std::string working_folder;  // empty: the parent's
    std::string error_file;      // where standard error goes; empty: inherited
};

inline std::vector<std::string> child_environment(const ChildOptions& options) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable(*entry);
        const std::string name = variable.substr(0, variable.find('='));
        if (!options.environment.contains(name)) variables.push_back(variable);
    }
    for (const auto& [name, value] : options.environment) {
        if (value) variables.push_back(name + "=" + *value);
    }
    return variables;
}

// Starts the child; its process id, or -1.
inline pid_t start_child(const std::string& program, const ChildOptions& options) {
    std::vector<std::string> argument_texts{program};
    argument_texts.insert(argument_texts.end(), options.arguments.begin(), options.arguments.end());
    std::vector<std::string> environment = child_environment(options);
    auto pointers = [](std::vector<std::string>& texts) {
        std::vector<char*> out;
        for (std::string& text : texts) out.push_back(text.data());
        out.push_back(nullptr);
        return out;
    };
    std::vector<char*> argv = pointers(argument_texts);
    std::vector<char*> envp = pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!options.working_folder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, options.working_folder.c_str());
    }
    if (!options.error_file.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, options.error_file.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    pid_t child = -1;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
        child = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// How long a test waits for a child's end before it counts as hung: a guard against a hang, far
// beyond what the children (the hub program, the window programs, the window manager) take to
// end on a loaded machine, and within the CTest time-outs of the tests that wait.
inline constexpr std::chrono::seconds child_end_limit{60};

// How the child ended, waited for at most `limit`: waitpid's status. A child still running at
// the limit is killed (SIGKILL; with its process group when it leads one of its own, so that a
// launcher's children end with it) and collected, and the error says so; a child that cannot be
// waited for gives an error too.
[[nodiscard]] inline std::expected<int, std::string> wait_for_child_status(
    pid_t child, std::chrono::milliseconds limit = child_end_limit) {
    if (child < 0) return std::unexpected("no process to wait for");
    const std::string name = "process " + std::to_string(child);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) return status;
        if (ended < 0) return std::unexpected(name + " cannot be waited for: " + strerror(errno));
        if (std::chrono::steady_clock::now() > deadline) {
            kill(getpgid(child) == child ? -child : child, SIGKILL);
            waitpid(child, &status, 0);
            return std::unexpected(
                name + " was killed at the limit: still running after " +
                std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limit).count()) +
                " s");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// A child's end as a test compares it: "exit code N", "signal N", or the waiting's error.
inline std::string child_end_text(const std::expected<int, std::string>& status) {
    if (!status) return status.error();
    if (WIFEXITED(*status)) return "exit code " + std::to_string(WEXITSTATUS(*status));
    if (WIFSIGNALED(*status)) return "signal " + std::to_string(WTERMSIG(*status));
    return "status " + std::to_string(*status);
}

// Runs the child to its end, at most `limit`: a child still running then is killed, and the
// result's error output ends with a line that says so.
inline ChildResult run_child(const std::string& program, ChildOptions options,
                             std::chrono::milliseconds limit = child_end_limit) {
    char error_name[] = "/tmp/sorvel-child-stderr-XXXXXX";
    const int error_fd = mkstemp(error_name);
    if (error_fd >= 0) close(error_fd);
    if (options.error_file.empty() && error_fd >= 0) options.error_file = error_name;
    ChildResult result;
    const auto status = wait_for_child_status(start_child(program, options), limit);
    if (status && WIFEXITED(*status)) result.exit_code = WEXITSTATUS(*status);
    std::ifstream in(options.error_file);
    std::ostringstream text;
    text << in.rdbuf();
    result.error_output = text.str();
    if (!status) result.error_output += "\n(" + status.error() + ")\n";
    if (error_fd >= 0) unlink(error_name);
    return result;
}

}  // namespace sorvel::test
