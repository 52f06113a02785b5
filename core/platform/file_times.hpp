// A file's last-modification time, in the system's own whole units, read and set.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/platform/files.hpp"

namespace sorvel::platform {

// Nanoseconds since 1970 on POSIX; 100-nanosecond intervals since 1601 on Windows (a FILETIME).
// Stamps are compared with each other, never converted.
using FileTime = std::int64_t;

// How many FileTime units make one second on this system.
#ifdef _WIN32
inline constexpr FileTime file_time_units_per_second = 10'000'000;
#else
inline constexpr FileTime file_time_units_per_second = 1'000'000'000;
#endif

// The last-modification time of the entry, following links.
[[nodiscard]] OsResult<FileTime> modification_time(std::string_view path);

// Sets the last-modification time of the entry (following links) and leaves its other times.
[[nodiscard]] OsResult<void> set_modification_time(std::string_view path, FileTime time);

}  // namespace sorvel::platform
