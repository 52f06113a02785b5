// Opening a web address in the user's web browser.
#pragma once

#include <optional>
#include <string_view>

#include "core/platform/files.hpp"
#include "core/platform/process.hpp"

namespace sorvel::platform {

// Hands the address to the desktop's opener without waiting: on POSIX `xdg-open` (started
// directly, the address its one argument, no shell, its standard streams on the null device), on
// Windows the shell's "open" action. Fails with the system's text when the opener cannot start
// (or, on Windows, refuses the address); an address holding a NUL byte is refused. Gives the
// opener's process, whose exit code tells whether it could open the address, or none when there
// is nothing to watch (Windows: the shell has answered already).
[[nodiscard]] OsResult<std::optional<WatchedProcess>> open_in_browser(std::string_view address);

}  // namespace sorvel::platform
