// Folder listing on POSIX: readdir, with the entry type from the listing or, where the file
// system gives none, from lstat.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>

#include "core/platform/listing.hpp"
#include "core/platform/posix/internal.hpp"

namespace sorvel::platform {
namespace {

// Lists one folder level in the order readdir yields, neither sorted nor descended into. Each name
// but "." and ".." goes through kind_of, which turns to kind_of_mode when the listing gives no
// type; an entry whose kind stays unknown is left out and the listing goes on. FolderCloser closes
// the stream on every return path.
struct FolderCloser {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

EntryKind kind_of_mode(mode_t mode) {
    if (S_ISLNK(mode)) return EntryKind::link;
    if (S_ISDIR(mode)) return EntryKind::folder;
    if (S_ISREG(mode)) return EntryKind::file;
    return EntryKind::other;
}

// The entry's kind, or none when it cannot be learned.
std::optional<EntryKind> kind_of(DIR* folder, const dirent& entry) {
    switch (entry.d_type) {
        case DT_LNK:
            return EntryKind::link;
        case DT_DIR:
            return EntryKind::folder;
        case DT_REG:
            return EntryKind::file;
        case DT_UNKNOWN:
            break;
        default:
            return EntryKind::other;
    }
    // Looked up relative to the open stream, so renaming the folder meanwhile does no harm.
    // Without AT_SYMLINK_NOFOLLOW a link would count as its target's kind.
    struct stat info {};
    if (::fstatat(::dirfd(folder), entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return std::nullopt;
    }
    return kind_of_mode(info.st_mode);
}

}  // namespace

OsResult<std::vector<ListedEntry>> list_folder(std::string_view path) {
    const auto name = posix::c_path(path);
    if (!name) return std::unexpected(name.error());
    const std::unique_ptr<DIR, FolderCloser> folder(::opendir(name->c_str()));
    if (!folder) return posix::fail();
    std::vector<ListedEntry> entries;
    while (const dirent* entry = ::readdir(folder.get())) {
        // Points into readdir's entry, which the next call may overwrite, hence the copy stored
        // below.
        const std::string_view entry_name = entry->d_name;
        if (entry_name == "." || entry_name == "..") continue;
        if (const auto kind = kind_of(folder.get(), *entry)) {
            entries.push_back({std::string(entry_name), *kind});
        }
    }
    return entries;
}

}  // namespace sorvel::platform
