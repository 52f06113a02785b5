// The opener watch: a poll of each watched process, and letting go of those left at the end.
#include "core/platform/opener_watch.hpp"

#include <algorithm>

namespace sorvel::platform {

OpenerWatch::~OpenerWatch() {
    for (Watched& opener : openers_) opener.process.detach();
}

void OpenerWatch::watch(std::string target, WatchedProcess opener) {
    openers_.push_back({std::move(target), std::move(opener)});
}

std::vector<OpenerWatch::Failure> OpenerWatch::take_failures() {
    std::vector<Failure> failures;
    std::erase_if(openers_, [&failures](Watched& opener) {
        const auto code = opener.process.try_exit_code();
        if (code && !*code) return false;  // still running
        if (code && **code != 0) failures.push_back({opener.target, **code});
        return true;
    });
    return failures;
}

}  // namespace sorvel::platform
