// The system's folders and private folders on POSIX.
#include "core/platform/system_folders.hpp"

#include <sys/stat.h>

#include <utility>

#include "core/platform/environment.hpp"
#include "core/platform/posix/internal.hpp"

namespace sorvel::platform {

OsResult<std::string> system_temp_folder() {
    auto folder = environment_variable("TMPDIR");
    if (!folder || folder->empty()) return std::string("/tmp");
    return std::move(*folder);
}

OsResult<std::string> system_program_folder() {
    return std::string("/usr/bin");
}

OsResult<void> create_private_folder(std::string_view path) {
    const auto name = posix::c_path(path);
    if (!name) return std::unexpected(name.error());
    // The umask can only take permissions away, so 0700 stays 0700 or less; the owner's bits are
    // set again in case the umask removed them.
    if (::mkdir(name->c_str(), 0700) != 0) return posix::fail();
    struct stat info {};
    if (::stat(name->c_str(), &info) != 0) return posix::fail();
    if ((info.st_mode & 07777) != 0700 && ::chmod(name->c_str(), 0700) != 0) return posix::fail();
    return {};
}

}  // namespace sorvel::platform
