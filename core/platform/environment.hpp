// Environment variables of this process: read, set and removed (and inherited by the programs it
// starts afterwards).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/platform/files.hpp"

namespace sorvel::platform {

// Whether the text can name a variable: not empty, without `=` and without a NUL.
bool is_environment_name(std::string_view name);

// The variable's value, or none when it is not set. A variable set to the empty value is set.
// Names and values are UTF-8 text.
std::optional<std::string> environment_variable(std::string_view name);

// Sets the variable (to the empty value as well). A name that is empty or holds `=` or a NUL, and
// a value holding a NUL, fail with the system's invalid-argument error.
[[nodiscard]] OsResult<void> set_environment_variable(std::string_view name,
                                                      std::string_view value);

// Removes the variable; removing one that is not set is success.
[[nodiscard]] OsResult<void> unset_environment_variable(std::string_view name);

}  // namespace sorvel::platform
