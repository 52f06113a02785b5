// Support for tests that start programs: the recorder test program (support/argv_recorder.cpp),
// the record it leaves, and the zombie children of this process.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/platform/environment.hpp"
#include "core/tests/scratch_folder.hpp"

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

// The number of this process's children that have ended and were never collected (POSIX).
inline int zombie_children() {
    int zombies = 0;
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
        if (state == "Z" && ppid == parent) ++zombies;
    }
#endif
    return zombies;
}

// Waits up to 10 seconds for every zombie child to be collected; the number left.
inline int zombie_children_after_waiting() {
    for (int i = 0; i < 1000 && zombie_children() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return zombie_children();
}

}  // namespace sorvel::test
