// Environment variables on POSIX: getenv, setenv and unsetenv.
#include "core/platform/environment.hpp"

#include <cerrno>
#include <cstdlib>

#include "core/platform/posix/internal.hpp"

namespace sorvel::platform {

// Reads, sets and removes variables of this process, checking each name before it reaches the C
// library.
std::optional<std::string> environment_variable(std::string_view name) {
    if (!is_environment_name(name)) return std::nullopt;
    // The view need not end in a null character, so getenv gets a copy.
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

OsResult<void> set_environment_variable(std::string_view name, std::string_view value) {
    // A null character would silently cut the value short.
    if (!is_environment_name(name) || value.find('\0') != std::string_view::npos) {
        return std::unexpected(os_error(EINVAL));
    }
    // The 1 replaces an existing value.
    if (::setenv(std::string(name).c_str(), std::string(value).c_str(), 1) != 0) {
        return posix::fail();
    }
    return {};
}

OsResult<void> unset_environment_variable(std::string_view name) {
    if (!is_environment_name(name)) return std::unexpected(os_error(EINVAL));
    // Removing a variable that is not set succeeds.
    if (::unsetenv(std::string(name).c_str()) != 0) return posix::fail();
    return {};
}

}  // namespace sorvel::platform
