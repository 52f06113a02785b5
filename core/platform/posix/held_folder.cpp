// Held folders on POSIX: a descriptor opened with O_NOFOLLOW, files opened relative to it
// (openat), identities from fstat and lstat, and removal through the descriptor (unlinkat).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "core/platform/held_folder.hpp"
#include "core/platform/posix/internal.hpp"

namespace sorvel::platform {
namespace {

int descriptor_of(std::intptr_t native) {
    return static_cast<int>(native);
}

FolderIdentity identity_of_stat(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// Whether the entry at `path`, links not followed, is the folder of `identity`.
bool name_stands_for(const std::string& path, FolderIdentity identity) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           identity_of_stat(info) == identity;
}

[[nodiscard]] OsError name_replaced_error() {
    OsError error = os_error(ESTALE);
    error.kind = ErrorKind::replaced;
    return error;
}

}  // namespace

void HeldFolder::close() noexcept {
    if (native_ != invalid) ::close(descriptor_of(native_));
    native_ = invalid;
}

OsResult<HeldFolder> hold_folder(std::string_view path) {
    const auto name = posix::c_path(path);
    if (!name) return std::unexpected(name.error());
    const int fd =
        posix::open_at(AT_FDCWD, name->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        OsError error = posix::last_error();
        if (error.code == ELOOP || error.code == ENOTDIR) error.kind = ErrorKind::not_regular;
        return std::unexpected(std::move(error));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const OsError error = posix::last_error();
        ::close(fd);
        return std::unexpected(error);
    }
    return HeldFolder(fd, *name, identity_of_stat(info));
}

OsResult<OpenRegularFile> open_regular_in(const HeldFolder& folder, std::string_view name) {
    return posix::open_regular_at(descriptor_of(folder.native()), name, false);
}

OsResult<void> move_held_folder_no_replace(HeldFolder& folder, std::string_view to) {
    const auto target = posix::c_path(to);
    if (!target) return std::unexpected(target.error());
    if (!name_stands_for(folder.path(), folder.identity()))
        return std::unexpected(name_replaced_error());
    if (auto moved = move_folder_no_replace(folder.path(), *target); !moved) return moved;
    if (!name_stands_for(*target, folder.identity())) {
        // Something took the name's place between the look and the move: it goes back.
        (void)move_folder_no_replace(*target, folder.path());
        return std::unexpected(name_replaced_error());
    }
    folder.path_ = *target;
    return {};
}

void remove_held_folder(HeldFolder folder) noexcept {
    posix::remove_folder_content(descriptor_of(folder.native()));
    // rmdir removes nothing but an empty folder, and never a link.
    if (name_stands_for(folder.path(), folder.identity())) ::rmdir(folder.path().c_str());
}

}  // namespace sorvel::platform
