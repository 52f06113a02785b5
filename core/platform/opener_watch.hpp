// Watching the programs started to open something for the user (a folder, a web address) until
// they end, without ever waiting for them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/platform/process.hpp"

namespace sorvel::platform {

class OpenerWatch {
public:
    // An opener that ended with a code other than 0: what it was asked to open, and the code.
    struct Failure {
        std::string target;
        std::uint32_t exit_code = 0;
        bool operator==(const Failure&) const = default;
    };

    OpenerWatch() = default;
    OpenerWatch(OpenerWatch&&) noexcept = default;
    OpenerWatch& operator=(OpenerWatch&&) noexcept = default;
    OpenerWatch(const OpenerWatch&) = delete;
    OpenerWatch& operator=(const OpenerWatch&) = delete;
    // Openers still running are let go (WatchedProcess::detach), never ended.
    ~OpenerWatch();

    void watch(std::string target, WatchedProcess opener);
    // Looks at every watched opener without waiting and forgets those that ended; gives the ones
    // that ended with a code other than 0, in the order they were started. An opener whose state
    // cannot be asked is forgotten silently.
    [[nodiscard]] std::vector<Failure> take_failures();
    // Whether an opener is still watched.
    bool watching() const { return !openers_.empty(); }

private:
    struct Watched {
        std::string target;
        WatchedProcess process;
    };
    std::vector<Watched> openers_;
};

}  // namespace sorvel::platform
