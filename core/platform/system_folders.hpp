// The system's own folders (temporary files, system programs), and folders that only the current
// user may enter.
#pragma once

#include <string>
#include <string_view>

#include "core/platform/files.hpp"

namespace sorvel::platform {

// The folder for temporary files: on POSIX `TMPDIR` when it is set and not empty, else "/tmp";
// on Windows what GetTempPath2W (GetTempPathW where it is missing) gives.
[[nodiscard]] OsResult<std::string> system_temp_folder();

// The folder of the system's own programs: on Windows what GetSystemDirectoryW gives (for example
// "C:\Windows\System32"); on POSIX "/usr/bin".
[[nodiscard]] OsResult<std::string> system_program_folder();

// Creates one folder that only the current user can list, enter or change: mode 0700 on POSIX
// (whatever the umask); on Windows the folder keeps the permissions it inherits, which in the
// user's temporary folder are the user's own. Fails with `already_exists` when the name is taken.
[[nodiscard]] OsResult<void> create_private_folder(std::string_view path);

}  // namespace sorvel::platform
