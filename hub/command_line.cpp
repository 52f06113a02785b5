// The hub's command-line switches.
#include "hub/command_line.hpp"

namespace sorvel::hub {

std::optional<std::string> find_capture_path(std::span<const std::string> arguments) {
    for (const std::string& argument : arguments) {
        if (argument.starts_with(capture_switch)) return argument.substr(capture_switch.size());
    }
    return std::nullopt;
}

}  // namespace sorvel::hub
