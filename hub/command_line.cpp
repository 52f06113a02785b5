// The hub's command-line switches.
#include "hub/command_line.hpp"

#include <algorithm>

namespace sorvel::hub {

// Scans the arguments in order, case-sensitively: the capture switch matches as a prefix, so
// "--capture-ui=a.png" gives "a.png", while the review switch must match whole.
std::optional<std::string> find_capture_path(std::span<const std::string> arguments) {
    for (const std::string& argument : arguments) {
        if (argument.starts_with(capture_switch)) return argument.substr(capture_switch.size());
    }
    return std::nullopt;
}

bool has_review_switch(std::span<const std::string> arguments) {
    return std::ranges::find(arguments, "--hub-review") != arguments.end();
}

}  // namespace sorvel::hub
