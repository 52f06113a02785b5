// Unnamed files on POSIX: O_TMPFILE on Linux, named later with linkat.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "core/platform/posix/internal.hpp"
#include "core/platform/unnamed_file.hpp"

namespace sorvel::platform {

OsResult<File> create_unnamed(std::string_view folder, std::optional<std::uint32_t> permissions) {
#ifdef O_TMPFILE
    const auto name = posix::c_path(folder.empty() ? std::string_view(".") : folder);
    if (!name) return std::unexpected(name.error());
    const int fd = posix::open_at(AT_FDCWD, name->c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC,
                                  permissions ? 0600 : 0666);
    if (fd < 0) return posix::fail();
    File file(fd);
    if (auto kept = posix::set_permissions(fd, permissions); !kept) {
        return std::unexpected(std::move(kept.error()));
    }
    return file;
#else
    (void)folder;
    (void)permissions;
    return std::unexpected(os_error(EOPNOTSUPP));
#endif
}

OsResult<void> name_unnamed(const File& file, std::string_view path) {
    const auto name = posix::c_path(path);
    if (!name) return std::unexpected(name.error());
    const int fd = static_cast<int>(file.native());
    // Through /proc an unprivileged process may link its descriptor; AT_EMPTY_PATH would need
    // CAP_DAC_READ_SEARCH, so it serves only where /proc is missing.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name->c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return {};
    }
#ifdef AT_EMPTY_PATH
    if (errno == ENOENT && ::linkat(fd, "", AT_FDCWD, name->c_str(), AT_EMPTY_PATH) == 0) {
        return {};
    }
#endif
    return posix::fail();
}

}  // namespace sorvel::platform
