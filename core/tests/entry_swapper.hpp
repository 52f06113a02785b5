// Exchanges two entries again and again on a thread of its own, for tests of races (POSIX only).
#pragma once

#include <fcntl.h>
#include <stdio.h>

#include <atomic>
#include <string>
#include <thread>

namespace sorvel::test {

class EntrySwapper {
public:
    EntrySwapper(std::string a, std::string b) : a_(std::move(a)), b_(std::move(b)) {
        thread_ = std::thread([this] {
            while (!stop_) ::renameat2(AT_FDCWD, a_.c_str(), AT_FDCWD, b_.c_str(), RENAME_EXCHANGE);
        });
    }
    EntrySwapper(const EntrySwapper&) = delete;
    EntrySwapper& operator=(const EntrySwapper&) = delete;
    ~EntrySwapper() {
        stop_ = true;
        thread_.join();
    }

private:
    std::string a_, b_;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

}  // namespace sorvel::test
