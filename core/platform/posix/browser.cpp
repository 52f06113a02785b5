// Opening a web address on POSIX: xdg-open, watched, its output on the null device.
#include <cerrno>
#include <string>

#include "core/platform/browser.hpp"
#include "core/platform/process.hpp"

namespace sorvel::platform {

OsResult<std::optional<WatchedProcess>> open_in_browser(std::string_view address) {
    if (address.find('\0') != std::string_view::npos) return std::unexpected(os_error(EINVAL));
    const std::string arguments[] = {std::string(address)};
    auto opener = WatchedProcess::start("/usr/bin/xdg-open", arguments);
    if (!opener) return std::unexpected(std::move(opener.error()));
    return std::optional<WatchedProcess>(std::move(*opener));
}

}  // namespace sorvel::platform
