// The rule for variable names shared by both implementations of the environment.
#include "core/platform/environment.hpp"

namespace sorvel::platform {

bool is_environment_name(std::string_view name) {
    return !name.empty() &&
           name.find_first_of(std::string_view("=\0", 2)) == std::string_view::npos;
}

}  // namespace sorvel::platform
