// A folder held open by its handle, so that what is checked, read, moved and removed is the very
// folder that was opened, whatever its name comes to stand for in the meantime.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/platform/files.hpp"

namespace sorvel::platform {

// What tells two folders apart on one machine: the device (on Windows the volume serial number)
// and the inode (the file index).
struct FolderIdentity {
    std::uint64_t device = 0;
    std::uint64_t index = 0;
    bool operator==(const FolderIdentity&) const = default;
};

class HeldFolder;
[[nodiscard]] OsResult<void> move_held_folder_no_replace(HeldFolder& folder, std::string_view to);

class HeldFolder {
public:
    HeldFolder() = default;
    HeldFolder(std::intptr_t native, std::string path, FolderIdentity identity)
        : native_(native), path_(std::move(path)), identity_(identity) {}
    HeldFolder(HeldFolder&& other) noexcept
        : native_(std::exchange(other.native_, invalid)),
          path_(std::move(other.path_)),
          identity_(other.identity_) {}
    HeldFolder& operator=(HeldFolder&& other) noexcept {
        std::swap(native_, other.native_);
        std::swap(path_, other.path_);
        std::swap(identity_, other.identity_);
        return *this;
    }
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;
    ~HeldFolder() { close(); }

    std::intptr_t native() const { return native_; }  // a file descriptor or a HANDLE
    // The path it was opened by (after a move, the path it was moved to).
    const std::string& path() const { return path_; }
    FolderIdentity identity() const { return identity_; }

private:
    friend OsResult<void> move_held_folder_no_replace(HeldFolder& folder, std::string_view to);
    static constexpr std::intptr_t invalid = -1;
    void close() noexcept;
    std::intptr_t native_ = invalid;
    std::string path_;
    FolderIdentity identity_;
};

// Opens the folder at `path` without following a final link (or, on Windows, entering a
// junction). A link or anything else that is not a folder fails with `not_regular`.
[[nodiscard]] OsResult<HeldFolder> hold_folder(std::string_view path);

// Opens the regular file `name` (one component) of the held folder for reading, relative to the
// folder's handle, so that it is found in the held folder wherever that now is: without
// following a link and without blocking on a named pipe. A link, pipe or device fails with
// `not_regular`, a folder as reading it would, a missing file with `not_found`.
[[nodiscard]] OsResult<OpenRegularFile> open_regular_in(const HeldFolder& folder,
                                                        std::string_view name);

// Renames the held folder to `to` in one step, never replacing anything that stands at `to`,
// and only when its name still stands for it: what stands at the name (links not followed) is
// compared with the held folder before the move and what stands at `to` after it. A mismatch
// fails with `replaced` (when the mismatch is found after the move, what was moved is put back
// under the folder's name if that is free); on success the folder's path becomes `to`.
[[nodiscard]] OsResult<void> move_held_folder_no_replace(HeldFolder& folder, std::string_view to);

// Removes everything inside the held folder, links removed and never followed, then the folder
// itself when its name still stands for it, and lets go of it. Whatever the depth of the tree,
// at most two descriptors (handles) more than the held one are open at once and the stack does
// not grow with it. Errors are ignored: this is the cleanup after a failure.
void remove_held_folder(HeldFolder folder) noexcept;

}  // namespace sorvel::platform
