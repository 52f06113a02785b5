// Command-line arguments on POSIX: the bytes of argv, kept when they are UTF-8.
#include "core/platform/arguments.hpp"

#include <string_view>

#include "core/text/utf8.hpp"

namespace sorvel::platform {

std::vector<std::optional<std::string>> program_arguments(int argc, char** argv) {
    std::vector<std::optional<std::string>> arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (text::is_valid_utf8(argument)) {
            arguments.emplace_back(argument);
        } else {
            arguments.emplace_back(std::nullopt);
        }
    }
    return arguments;
}

}  // namespace sorvel::platform
