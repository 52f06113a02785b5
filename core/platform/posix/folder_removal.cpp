// Emptying a folder on POSIX with a fixed number of descriptors and a fixed amount of stack,
// whatever the depth of the tree in it: the tree is flattened into the folder instead of walked.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/platform/posix/internal.hpp"

namespace sorvel::platform {
namespace {

constexpr int listing_flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// How many taken names a folder moved into the top folder tries before it stays where it is.
constexpr int move_name_tries = 64;

struct CloseListing {
    void operator()(DIR* listing) const { ::closedir(listing); }
};
using Listing = std::unique_ptr<DIR, CloseListing>;

bool is_dot_entry(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Whether the entry `name` of `folder` is a folder, links not followed: from the listing's
// type when it gives one.
bool is_folder_entry(int folder, const char* name, unsigned char type) {
    if (type != DT_UNKNOWN) return type == DT_DIR;
    struct stat info {};
    return ::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
}

// Removes the entry `name` of `folder` as itself: a file, a link, or an empty folder.
// False when it stays. A folder that turned into a link or file meanwhile goes as one.
bool remove_plain_entry(int folder, const char* name, bool as_folder) {
    if (!as_folder) return ::unlinkat(folder, name, 0) == 0;
    if (::unlinkat(folder, name, AT_REMOVEDIR) == 0) return true;
    return errno == ENOTDIR && ::unlinkat(folder, name, 0) == 0;
}

// The removal of one folder's content. Every folder below it is moved up into it (renameat
// relative to both descriptors), and each folder directly in it is emptied one level at a time
// and removed; so one descriptor for the top folder's listing and one for the folder being
// emptied are all that is ever open, and the stack never grows with depth. The names of the
// folders moved up wait on the heap until they are emptied.
//
// Safety: every entry is reached relative to a descriptor of a folder that was opened from the
// top folder, directly or through such folders, with O_NOFOLLOW and O_DIRECTORY, and is
// removed or moved relative to that descriptor; a link is removed as a link (unlinkat and
// renameat never follow the last component), so nothing outside the folders so opened is
// touched, whatever is renamed or swapped for a link meanwhile. A folder that was opened keeps
// being emptied where it is, even if it is moved away meanwhile.
//
// What cannot be removed stays: a folder that cannot be moved (no permission to change it,
// another file system mounted on it) keeps its content. A pass over the top folder that
// changes nothing ends the removal; while passes change something they go on, so entries that a
// listing misses while it changes are met by the next pass.
class FolderFlattening {
public:
    explicit FolderFlattening(int top) : top_(top) {}

    void run() {
        for (;;) {
            const Listing listing = open_listing(top_, ".");
            if (!listing) return;
            bool changed = false;
            while (const dirent* entry = ::readdir(listing.get())) {
                if (is_dot_entry(entry->d_name)) continue;
                changed |= clear_top_entry(entry->d_name, entry->d_type);
                while (!moved_up_.empty()) {
                    const std::string name = std::move(moved_up_.back());
                    moved_up_.pop_back();
                    changed |= clear_top_entry(name.c_str(), DT_DIR);
                }
            }
            if (!changed) return;
        }
    }

private:
    // A listing of the folder `name` of `folder` from its start, or null.
    static Listing open_listing(int folder, const char* name) {
        const int fd = posix::open_at(folder, name, listing_flags);
        if (fd < 0) return nullptr;
        Listing listing(::fdopendir(fd));
        if (!listing) ::close(fd);
        return listing;
    }

    // Removes the entry `name` of the top folder; a folder with content is first emptied one
    // level deep. Whether anything changed.
    bool clear_top_entry(const char* name, unsigned char type) {
        const bool folder = is_folder_entry(top_, name, type);
        if (remove_plain_entry(top_, name, folder)) return true;
        if (!folder) return false;
        bool changed = false;
        {
            const Listing listing = open_listing(top_, name);
            if (!listing) {
                // Swapped for a link or a file since it was listed: it goes as one.
                return (errno == ELOOP || errno == ENOTDIR) && ::unlinkat(top_, name, 0) == 0;
            }
            changed = clear_one_level(listing.get());
        }
        return remove_plain_entry(top_, name, true) || changed;
    }

    // Removes what is in the listed folder: files, links and empty folders at once, folders
    // with content by moving them up into the top folder. Whether anything changed.
    bool clear_one_level(DIR* listing) {
        const int folder = ::dirfd(listing);
        bool changed = false;
        while (const dirent* entry = ::readdir(listing)) {
            if (is_dot_entry(entry->d_name)) continue;
            const bool is_folder = is_folder_entry(folder, entry->d_name, entry->d_type);
            if (remove_plain_entry(folder, entry->d_name, is_folder)) {
                changed = true;
            } else if (is_folder && move_up(folder, entry->d_name)) {
                changed = true;
            }
        }
        return changed;
    }

    // Moves the entry `name` of `folder` into the top folder under a name of the removal's own;
    // an entry that stands at that name is never replaced.
    bool move_up(int folder, const char* name) {
        for (int tries = 0; tries < move_name_tries; ++tries) {
            std::string target = ".removing-" + std::to_string(moved_count_++);
            if (rename_no_replace(folder, name, target.c_str())) {
                moved_up_.push_back(std::move(target));
                return true;
            }
            if (errno != EEXIST && errno != ENOTEMPTY && errno != ENOTDIR && errno != EISDIR) {
                return false;
            }
        }
        return false;
    }

    bool rename_no_replace(int folder, const char* name, const char* target) const {
#ifdef __linux__
        if (::renameat2(folder, name, top_, target, RENAME_NOREPLACE) == 0) return true;
        // EINVAL: the file system refuses the flag.
        if (errno != EINVAL) return false;
#endif
        // Without the flag an empty folder at the target would be replaced; only a name that
        // stands for nothing is taken.
        struct stat info {};
        if (::fstatat(top_, target, &info, AT_SYMLINK_NOFOLLOW) == 0) {
            errno = EEXIST;
            return false;
        }
        return ::renameat(folder, name, top_, target) == 0;
    }

    int top_;
    std::uint64_t moved_count_ = 0;
    std::vector<std::string> moved_up_;
};

}  // namespace

void posix::remove_folder_content(int folder) noexcept {
    try {
        FolderFlattening(folder).run();
    } catch (...) {
        // Out of memory for a name: what is left stays, as with any failure of a cleanup.
    }
}

}  // namespace sorvel::platform
