// Support for tests that start programs: the recorder test program (argv_recorder.cpp),
// the record it leaves, and the children of this process (running or zombies).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/platform/environment.hpp"
#include "testing/base/scratch_folder.hpp"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace sorvel::test {

// The recorder program's path. The build gives a host path; wine shows the host's root as Z:.
inline std::string recorder_program() {
    const std::string path = SORVEL_ARGV_RECORDER;
#ifdef _WIN32
    if (path.starts_with("/")) {
        std::string windows_path = "Z:" + path;
        for (char& c : windows_path) {
            if (c == '/') c = '\\';
        }
        return windows_path;
    }
#endif
    return path;
}

// Sets SORVEL_RECORD in this process's environment, which started programs inherit.
inline void set_record_target(const std::string& path) {
    (void)platform::set_environment_variable("SORVEL_RECORD", path);
}

// The texts the recorder wrote to `path` (its working folder, then its arguments), waiting up
// to a minute for the file to appear (a guard against a hang: a process start under wine on a
// loaded machine takes seconds); none when it never does.
inline std::optional<std::vector<std::string>> wait_for_record(const std::string& path) {
    // A record holds at least the child's folder; under wine a record just renamed into place
    // can read empty for a moment, so an empty read is tried again.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        if (std::filesystem::exists(utf8_path(path))) {
            std::ifstream in(utf8_path(path), std::ios::binary);
            std::vector<std::string> texts;
            std::string text;
            while (std::getline(in, text, '\0')) texts.push_back(text);
            if (!texts.empty()) return texts;
        }
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A child process of this process, as the system lists it.
struct ChildProcess {
    int pid = 0;
    std::string name;   // the program's name as the system keeps it (at most 15 bytes)
    std::string state;  // "R", "S", "Z"...
};

// This process's children (POSIX; none elsewhere).
inline std::vector<ChildProcess> child_processes() {
    std::vector<ChildProcess> children;
#ifndef _WIN32
    const std::string parent = std::to_string(::getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "stat");
        std::string line;
        if (!std::getline(in, line)) continue;
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const std::size_t open = line.find(" (");
        const std::size_t close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open ||
            close + 2 >= line.size()) {
            continue;
        }
        std::istringstream rest(line.substr(close + 2));
        ChildProcess child;
        child.pid = std::atoi(line.substr(0, open).c_str());
        child.name = line.substr(open + 2, close - open - 2);
        std::string ppid;
        rest >> child.state >> ppid;
        if (ppid == parent) children.push_back(std::move(child));
    }
#endif
    return children;
}

// The number of this process's children that have ended and were never collected.
inline int zombie_children() {
    return static_cast<int>(
        std::ranges::count(child_processes(), std::string("Z"), &ChildProcess::state));
}

// Waits up to 10 seconds until this process has no child left, running or ended; the number of
// ended children still not collected then. (A child that is still running could end after a
// count of none, so the wait is for no child at all.)
inline int zombie_children_after_waiting() {
    for (int i = 0; i < 1000 && !child_processes().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return zombie_children();
}

}  // namespace sorvel::test
