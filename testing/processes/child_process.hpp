// Tests' and benchmarks' child processes (POSIX): a program started with arguments, changed
// environment variables and a working folder; its standard error kept.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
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

// How the child ended: waitpid's status, none when it cannot be waited for.
inline std::optional<int> wait_for_child_status(pid_t child) {
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return std::nullopt;
    return status;
}

// The child's exit code; -1 when it did not exit by itself.
inline int wait_for_child(pid_t child) {
    const auto status = wait_for_child_status(child);
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

// Runs the child to its end.
inline ChildResult run_child(const std::string& program, ChildOptions options) {
    char error_name[] = "/tmp/sorvel-child-stderr-XXXXXX";
    const int error_fd = mkstemp(error_name);
    if (error_fd >= 0) close(error_fd);
    if (options.error_file.empty() && error_fd >= 0) options.error_file = error_name;
    ChildResult result;
    result.exit_code = wait_for_child(start_child(program, options));
    std::ifstream in(options.error_file);
    std::ostringstream text;
    text << in.rdbuf();
    result.error_output = text.str();
    if (error_fd >= 0) unlink(error_name);
    return result;
}

}  // namespace sorvel::test
