// Modification times on POSIX: stat's st_mtim and utimensat, in nanoseconds.
#include "core/platform/file_times.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include "core/platform/posix/internal.hpp"

namespace sorvel::platform {

// Converts between the system's seconds and nanoseconds pair and one signed count since the epoch,
// for reading and setting a file's modification time; links are followed both ways.
OsResult<FileTime> modification_time(std::string_view path) {
    const auto name = posix::c_path(path);
    if (!name) return std::unexpected(name.error());
    struct stat info {};
    if (::stat(name->c_str(), &info) != 0) return posix::fail();
    return static_cast<FileTime>(info.st_mtim.tv_sec) * file_time_units_per_second +
           info.st_mtim.tv_nsec;
}

OsResult<void> set_modification_time(std::string_view path, FileTime time) {
    const auto name = posix::c_path(path);
    if (!name) return std::unexpected(name.error());
    FileTime seconds = time / file_time_units_per_second;
    FileTime nanoseconds = time % file_time_units_per_second;
    // Division rounds toward zero, but tv_nsec must not be negative: a time of -1 becomes second
    // -1 plus 999999999 nanoseconds.
    if (nanoseconds < 0) {
        nanoseconds += file_time_units_per_second;
        --seconds;
    }
    timespec times[2]{};
    // The access time stays as it is.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_nsec = static_cast<long>(nanoseconds);
    if (::utimensat(AT_FDCWD, name->c_str(), times, 0) != 0) return posix::fail();
    return {};
}

}  // namespace sorvel::platform
