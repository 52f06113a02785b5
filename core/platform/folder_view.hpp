// Showing a folder in the desktop's file manager.
#pragma once

#include <string_view>

#include "core/platform/files.hpp"

namespace sorvel::platform {

// Starts the file manager on the folder without waiting, the folder its one argument (no shell):
// on POSIX `xdg-open`, on Windows `explorer.exe` of the Windows folder, by their full paths.
// Fails with the system's text when the program cannot start; a path holding a NUL byte is
// refused.
OsResult<void> show_folder(std::string_view folder);

}  // namespace sorvel::platform
