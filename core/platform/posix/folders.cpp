// Folders on POSIX: creation, the no-replace move and removal of a whole tree.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "core/platform/files.hpp"
#include "core/platform/posix/internal.hpp"

namespace sorvel::platform {
namespace {

using posix::fail;

bool is_folder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

// When the rename fails the claim is removed again; rmdir removes nothing but an empty folder,
// so content that someone else put there meanwhile stays.
OsResult<void> posix::move_folder_by_claiming_name(std::string_view from, std::string_view to) {
    const auto source = posix::c_path(from);
    if (!source) return std::unexpected(source.error());
    const auto target = posix::c_path(to);
    if (!target) return std::unexpected(target.error());
    if (::mkdir(target->c_str(), 0700) != 0) return fail();
    if (::rename(source->c_str(), target->c_str()) != 0) {
        const OsError error = posix::last_error();
        ::rmdir(target->c_str());
        return std::unexpected(error);
    }
    return {};
}

OsResult<void> create_folder(std::string_view path) {
    const auto name = posix::c_path(path);
    if (!name) return std::unexpected(name.error());
    if (::mkdir(name->c_str(), 0777) != 0) return fail();
    return {};
}

OsResult<void> create_folders(std::string_view path) {
    if (path.empty()) return {};
    const auto checked = posix::c_path(path);
    if (!checked) return std::unexpected(checked.error());
    const std::string& name = *checked;
    if (::mkdir(name.c_str(), 0777) == 0) return {};
    if (errno != ENOENT) {
        const OsError error = posix::last_error();
        if (is_folder(name)) return {};
        return std::unexpected(error);
    }
    if (const auto parent = parent_path(path); parent && !parent->empty()) {
        if (auto made = create_folders(*parent); !made) return made;
    }
    if (::mkdir(name.c_str(), 0777) == 0) return {};
    const OsError error = posix::last_error();
    if (is_folder(name)) return {};
    return std::unexpected(error);
}

OsResult<void> move_folder_no_replace(std::string_view from, std::string_view to) {
#ifdef __linux__
    const auto source = posix::c_path(from);
    if (!source) return std::unexpected(source.error());
    const auto target = posix::c_path(to);
    if (!target) return std::unexpected(target.error());
    if (::renameat2(AT_FDCWD, source->c_str(), AT_FDCWD, target->c_str(), RENAME_NOREPLACE) == 0) {
        return {};
    }
    // EINVAL or ENOSYS: the file system or the kernel refuses the flag.
    if (errno != EINVAL && errno != ENOSYS) return fail();
#endif
    return posix::move_folder_by_claiming_name(from, to);
}

void remove_tree(std::string_view path) noexcept {
    if (path.find('\0') != std::string_view::npos) return;
    const std::string name(path);
    const int folder =
        posix::open_at(AT_FDCWD, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        // A link or a file goes as itself; a folder that cannot be opened goes only when empty.
        if (errno == ELOOP || errno == ENOTDIR) {
            ::unlink(name.c_str());
        } else {
            ::rmdir(name.c_str());
        }
        return;
    }
    posix::remove_folder_content(folder);
    ::close(folder);
    // rmdir removes nothing but an empty folder, and never a link.
    ::rmdir(name.c_str());
}

}  // namespace sorvel::platform
