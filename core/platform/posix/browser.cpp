// Opening a web address on POSIX: xdg-open, detached.
#include <cerrno>
#include <string>

#include "core/platform/browser.hpp"
#include "core/platform/process.hpp"

namespace sorvel::platform {

OsResult<void> open_in_browser(std::string_view address) {
    if (address.find('\0') != std::string_view::npos) return std::unexpected(os_error(EINVAL));
    const std::string arguments[] = {std::string(address)};
    return start_detached("/usr/bin/xdg-open", arguments);
}

}  // namespace sorvel::platform
