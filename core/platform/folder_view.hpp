// Showing a folder in the desktop's file manager.
#pragma once

#include <optional>
#include <string_view>

#include "core/platform/files.hpp"
#include "core/platform/process.hpp"

namespace sorvel::platform {

// Starts the file manager on the folder without waiting, the folder its one argument (no shell):
// on POSIX `xdg-open`, on Windows `explorer.exe` of the Windows folder, by their full paths, with
// their standard streams on the null device. Fails with the system's text when the program cannot
// start; a path holding a NUL byte is refused. Gives the process to watch for a failed exit, or
// none where the exit code tells nothing (explorer.exe ends with 1 also when it showed the
// folder).
[[nodiscard]] OsResult<std::optional<WatchedProcess>> show_folder(std::string_view folder);

}  // namespace sorvel::platform
