// Support for tests that start programs: the recorder test program (argv_recorder.cpp),
// the record it leaves, and the zombie children of this process.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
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
// to 20 seconds for the file to appear; none when it never does.
inline std::optional<std::vector<std::string>> wait_for_record(const std::string& path) {
    // A record holds at least the child's folder; under wine a record just renamed into place
    // can read empty for a moment, so an empty read is tried again.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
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

// The states ("R", "S", "Z"...) of this process's children (POSIX; none elsewhere).
inline std::vector<std::string> child_states() {
    std::vector<std::string> states;
#ifndef _WIN32
    const std::string parent = std::to_string(::getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "stat");
        std::string line;
        if (!std::getline(in, line)) continue;
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos || close + 2 >= line.size()) continue;
        std::istringstream rest(line.substr(close + 2));
        std::string state;
        std::string ppid;
        rest >> state >> ppid;
        if (ppid == parent) states.push_back(state);
    }
#endif
    return states;
}

// The number of this process's children that have ended and were never collected.
inline int zombie_children() {
    return static_cast<int>(std::ranges::count(child_states(), std::string("Z")));
}

// Waits up to 10 seconds until this process has no child left, running or ended; the number of
// ended children still not collected then. (A child that is still running could end after a
// count of none, so the wait is for no child at all.)
inline int zombie_children_after_waiting() {
    for (int i = 0; i < 1000 && !child_states().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return zombie_children();
}

}  // namespace sorvel::test
