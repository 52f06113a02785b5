// Opening a web address in the user's web browser.
#pragma once

#include <string_view>

#include "core/platform/files.hpp"

namespace sorvel::platform {

// Hands the address to the desktop's opener without waiting: on POSIX `xdg-open` (started
// directly, the address its one argument, no shell), on Windows the shell's "open" action. Fails
// with the system's text when the opener cannot start (or, on Windows, refuses the address); an
// address holding a NUL byte is refused.
OsResult<void> open_in_browser(std::string_view address);

}  // namespace sorvel::platform
