// The running program's own file.
#pragma once

#include <string>

#include "core/platform/files.hpp"

namespace sorvel::platform {

// The absolute path of the running program's executable file (/proc/self/exe on Linux,
// GetModuleFileNameW on Windows).
[[nodiscard]] OsResult<std::string> current_program_path();

}  // namespace sorvel::platform
