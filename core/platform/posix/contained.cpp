// Opening a file inside a folder on POSIX: openat2 with RESOLVE_BENEATH from a descriptor of the
// folder, or a walk of the components with O_NOFOLLOW where the kernel has no openat2.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/openat2.h>
#include <sys/syscall.h>
#endif

#include <string>
#include <vector>

#include "core/platform/contained.hpp"
#include "core/platform/posix/internal.hpp"

namespace sorvel::platform {
namespace {

using posix::fail;
using posix::open_at;

constexpr int read_flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
#ifdef O_PATH
constexpr int folder_flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int folder_flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
// As many links as the kernel follows in one path.
constexpr int max_links = 40;
// How often a link that changed while it was read is looked at again.
constexpr int max_replaced = 1000;

int fd_of(const File& file) {
    return static_cast<int>(file.native());
}

std::unexpected<OsError> leads_outside() {
    OsError error = os_error(EXDEV);
    error.kind = ErrorKind::outside;
    return std::unexpected(std::move(error));
}

[[nodiscard]] OsResult<File> open_folder(std::string_view path) {
    const auto name = posix::c_path(path);
    if (!name) return std::unexpected(name.error());
    const int fd = open_at(AT_FDCWD, name->c_str(), folder_flags);
    if (fd < 0) return fail();
    return File(fd);
}

// The target of the link `name` in `folder`; none when it is not a link.
std::optional<std::string> read_link(int folder, const std::string& name) {
    std::string target(256, '\0');
    for (;;) {
        const ssize_t length = ::readlinkat(folder, name.c_str(), target.data(), target.size());
        if (length < 0) return std::nullopt;
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

// Pushes the components of `path` onto `pending`, the first one last (it is walked next). Unlike
// split_path it keeps `.` components: a `.` after a name asks for a folder there, so a link to
// "file/." fails as the kernel fails it instead of opening the file.
void push_components(std::vector<std::string>& pending, std::string_view path) {
    std::size_t end = path.size();
    while (end > 0) {
        const std::size_t slash = path.rfind('/', end - 1);
        const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
        if (start < end) pending.emplace_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        end = slash;
    }
}

[[nodiscard]] OsResult<ContainedFile> adopt(int fd, std::string path) {
    auto file = posix::adopt_for_reading(fd);
    if (!file) return std::unexpected(std::move(file.error()));
    return ContainedFile{std::move(*file), std::move(path)};
}

#ifdef __linux__
// Where the open file is, as the kernel names the descriptor; `fallback` without /proc.
std::string found_at(int fd, std::string_view fallback) {
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    if (auto target = read_link(AT_FDCWD, link); target && target->starts_with('/')) {
        return std::move(*target);
    }
    return std::string(fallback);
}
#endif

}  // namespace

OsResult<ContainedFile> posix::open_within_by_walk(std::string_view root,
                                                   std::string_view relative) {
    auto root_folder = open_folder(root);
    if (!root_folder) return std::unexpected(std::move(root_folder.error()));
    // The folders open so far from the root down, and their names below the root.
    std::vector<File> folders;
    folders.push_back(std::move(*root_folder));
    std::vector<std::string> names;
    std::vector<std::string> pending;
    push_components(pending, relative);
    const auto path_of = [&](std::string_view last) {
        std::string path(root);
        for (const auto& name : names) path = join_path(path, name);
        return last.empty() ? path : join_path(path, last);
    };
    int links = 0;
    int replaced = 0;
    while (!pending.empty()) {
        const std::string name = std::move(pending.back());
        pending.pop_back();
        if (name == ".") continue;
        if (name == "..") {
            if (names.empty()) return leads_outside();
            names.pop_back();
            folders.pop_back();
            continue;
        }
        const bool last = pending.empty();
        const int folder = fd_of(folders.back());
        const int fd =
            open_at(folder, name.c_str(), (last ? read_flags : folder_flags) | O_NOFOLLOW);
        if (fd >= 0 && last) return adopt(fd, path_of(name));
        if (fd >= 0) {
            folders.emplace_back(fd);
            names.push_back(name);
            continue;
        }
        // A link refuses O_NOFOLLOW (ELOOP, or ENOTDIR when a folder is asked for): walk its
        // target in its place.
        const OsError error = posix::last_error();
        if (error.code != ELOOP && error.code != ENOTDIR) return std::unexpected(error);
        const auto target = read_link(folder, name);
        if (!target) {
            // The link was replaced by something else since: look at the name again, a bounded
            // number of times (the names may be swapped on and on).
            if (error.code != ELOOP) return std::unexpected(error);
            if (++replaced > max_replaced) return std::unexpected(os_error(EAGAIN));
            pending.push_back(name);
            continue;
        }
        if (++links > max_links) return std::unexpected(os_error(ELOOP));
        if (target->starts_with('/')) {
            // An absolute target must name a place below the root by the root's own path.
            if (!path_within(*target, root)) return leads_outside();
            folders.resize(1);
            names.clear();
            const auto below = split_path(*target).components;
            for (std::size_t i = below.size(); i > split_path(root).components.size(); --i) {
                pending.emplace_back(below[i - 1]);
            }
        } else {
            push_components(pending, *target);
        }
    }
    // The path ended on a folder (a link to `.` or `..`).
    const int fd = open_at(fd_of(folders.back()), ".", read_flags);
    if (fd < 0) return fail();
    return adopt(fd, path_of(""));
}

OsResult<ContainedFile> open_within(std::string_view root, std::string_view relative) {
#ifdef __linux__
    auto folder = open_folder(root);
    if (!folder) return std::unexpected(std::move(folder.error()));
    const auto name = posix::c_path(relative);
    if (!name) return std::unexpected(name.error());
    open_how how{};
    how.flags = read_flags;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    long fd = -1;
    do {
        fd = ::syscall(SYS_openat2, fd_of(*folder), name->c_str(), &how, sizeof how);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
        const int opened = static_cast<int>(fd);
        return adopt(opened, found_at(opened, join_path(root, relative)));
    }
    // EXDEV: a way out, or an absolute link, which the kernel never follows beneath a folder
    // even when it leads back inside: the walk tells them apart. ENOSYS: a kernel older than
    // openat2; EPERM: a system call filter that does not know it; EAGAIN: a rename raced
    // with the lookup.
    if (errno != EXDEV && errno != ENOSYS && errno != EPERM && errno != EAGAIN) return fail();
#endif
    return posix::open_within_by_walk(root, relative);
}

}  // namespace sorvel::platform
