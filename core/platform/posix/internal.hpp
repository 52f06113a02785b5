// Shared by the POSIX implementation files: the error of the last failed call (errno), the
// fallback folder move and the removal of a folder's content.
#pragma once

#include <fcntl.h>

#include <cerrno>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/contained.hpp"
#include "core/platform/files.hpp"

namespace sorvel::platform::posix {

[[nodiscard]] inline OsError last_error() {
    return os_error(static_cast<std::uint32_t>(errno));
}

inline std::unexpected<OsError> fail() {
    return std::unexpected(last_error());
}

// The path as the C string that the system calls take. A NUL inside it would end the name early
// and name another entry, so such a path fails with EINVAL.
[[nodiscard]] inline OsResult<std::string> c_path(std::string_view path) {
    if (path.find('\0') != std::string_view::npos) return std::unexpected(os_error(EINVAL));
    return std::string(path);
}

// openat(2), resumed after interruptions by signals: the descriptor, or -1 with errno set.
// `folder` AT_FDCWD opens as open(2) does.
inline int open_at(int folder, const char* name, int flags, mode_t mode = 0) {
    int fd = -1;
    do {
        fd = ::openat(folder, name, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The move of move_folder_no_replace for file systems that refuse a no-replace rename: the name
// is claimed with an exclusive mkdir, and only that empty claim is then replaced by rename(2).
[[nodiscard]] OsResult<void> move_folder_by_claiming_name(std::string_view from,
                                                          std::string_view to);

// Takes a descriptor opened without blocking and switches it to blocking reads.
[[nodiscard]] OsResult<File> adopt_for_reading(int fd);

// Opens `name` relative to the folder descriptor `folder` (AT_FDCWD: as open(2) does) for
// reading without blocking on a named pipe, following a final link or not (a link then fails
// with `not_regular`), and keeps it only when it is a regular file: a pipe or device fails with
// `not_regular`, a folder with EISDIR.
[[nodiscard]] OsResult<OpenRegularFile> open_regular_at(int folder, std::string_view name,
                                                        bool follow_links);

// fchmod to `permissions` (0777 bits); nothing when there are none.
[[nodiscard]] OsResult<void> set_permissions(int fd, std::optional<std::uint32_t> permissions);

// Removes everything inside the folder of the descriptor `folder`, which stays open, with links
// removed and never followed and nothing outside the folder touched; at most two descriptors
// more are open at once and the stack does not grow with the depth of the tree (see
// folder_removal.cpp). Errors are ignored: what cannot be removed stays.
void remove_folder_content(int folder) noexcept;

// open_within for kernels without openat2: a walk of the components, each opened with
// O_NOFOLLOW from the folder before it; a link met on the way is read and its target walked
// in its place, never above `root`.
[[nodiscard]] OsResult<ContainedFile> open_within_by_walk(std::string_view root,
                                                          std::string_view relative);

}  // namespace sorvel::platform::posix
