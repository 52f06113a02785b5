// Emptying a folder on Windows with a fixed number of handles and a fixed amount of stack,
// whatever the depth of the tree in it: the tree is flattened into the folder instead of walked.
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/platform/windows/internal.hpp"

#include <winternl.h>

namespace sorvel::platform {
namespace {

constexpr ACCESS_MASK removal_access =
    DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE;
constexpr NTSTATUS name_collision_status = static_cast<NTSTATUS>(0xC0000035L);
constexpr NTSTATUS name_not_found_status = static_cast<NTSTATUS>(0xC0000034L);
constexpr NTSTATUS path_not_found_status = static_cast<NTSTATUS>(0xC000003AL);
constexpr NTSTATUS delete_pending_status = static_cast<NTSTATUS>(0xC0000056L);

// How many taken names a folder moved into the top folder tries before it stays where it is.
constexpr int move_name_tries = 64;
// The size of one batch of a folder's listing, in 8-byte units (64 KiB).
constexpr std::size_t listing_batch_units = 8 * 1024;

// Opens the entry `name` of `folder` as itself, never what a link or junction leads to, with
// `access` into `handle` (null when it cannot be opened); the status of the open.
NTSTATUS open_in_with(HANDLE folder, const std::wstring& name, ACCESS_MASK access, HANDLE& handle) {
    return windows::open_in_folder(folder, name, access, FILE_OPEN_FOR_BACKUP_INTENT, handle);
}

// The entry `name` of `folder` opened as itself for deleting, renaming and reading its
// attributes, and with `list` for listing it too when that is allowed.
windows::Handle open_in(HANDLE folder, const std::wstring& name, bool list) {
    HANDLE handle = nullptr;
    if (list) (void)open_in_with(folder, name, removal_access | FILE_LIST_DIRECTORY, handle);
    if (!handle) (void)open_in_with(folder, name, removal_access, handle);
    return windows::Handle(handle);
}

// The next batch of the folder's listing in `buffer`: false at its end or on a failure.
bool next_batch(HANDLE folder, std::vector<std::uint64_t>& buffer, bool restart) {
    return ::GetFileInformationByHandleEx(
               folder, restart ? FileIdBothDirectoryRestartInfo : FileIdBothDirectoryInfo,
               buffer.data(), static_cast<DWORD>(buffer.size() * sizeof(std::uint64_t))) != 0;
}

// Calls `visit` with the name of each entry of the batch in `buffer` but "." and "..".
template <typename Visit>
void for_each_name(const std::vector<std::uint64_t>& buffer, Visit visit) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.data());
    for (;;) {
        const auto* info = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(bytes);
        const std::wstring name(info->FileName, info->FileNameLength / sizeof(wchar_t));
        if (name != L"." && name != L"..") visit(name);
        if (info->NextEntryOffset == 0) return;
        bytes += info->NextEntryOffset;
    }
}

// The removal of one folder's content. Every folder below it is moved up into it (a rename
// relative to its handle), and each folder directly in it is emptied one level at a time and
// removed; so the top folder's handle, one for the folder being emptied and one for an entry in
// it are all that is ever open, and the stack never grows with depth. The names of the folders
// moved up wait on the heap until they are emptied.
//
// Safety: every entry is opened relative to the handle of a folder that was opened from the top
// folder, directly or through such folders, with FILE_OPEN_REPARSE_POINT, and is deleted or
// renamed through its own handle; a link or junction is opened, and so deleted, as itself.
// Nothing outside the folders so opened is touched, whatever is renamed or swapped for a link
// meanwhile.
//
// What cannot be removed stays: a folder that cannot be moved keeps its content. A pass over
// the top folder that changes nothing ends the removal; while passes change something they go
// on, so entries that a listing misses while it changes are met by the next pass.
class FolderFlattening {
public:
    explicit FolderFlattening(HANDLE top) : top_(top) {}

    void run() {
        for (;;) {
            bool changed = false;
            for (bool restart = true; next_batch(top_, top_batch_, restart); restart = false) {
                for_each_name(top_batch_, [&](const std::wstring& name) {
                    changed |= clear_top_entry(name);
                    while (!moved_up_.empty()) {
                        const std::wstring moved = std::move(moved_up_.back());
                        moved_up_.pop_back();
                        changed |= clear_top_entry(moved);
                    }
                });
            }
            if (!changed) return;
        }
    }

private:
    // Removes the entry `name` of the top folder; a folder is first emptied one level deep.
    // Whether anything changed.
    bool clear_top_entry(const std::wstring& name) {
        bool changed = false;
        {
            const windows::Handle entry = open_in(top_, name, true);
            if (!entry.valid()) return false;
            if (windows::is_plain_folder(entry.get())) changed = clear_one_level(entry.get());
            (void)windows::delete_when_closed(entry.get());  // seen to below
        }
        return is_gone(top_, name) || changed;
    }

    // Removes what is in the open folder: files and links at once, folders by moving them up
    // into the top folder. Whether anything changed.
    bool clear_one_level(HANDLE folder) {
        bool changed = false;
        for (bool restart = true; next_batch(folder, level_batch_, restart); restart = false) {
            for_each_name(level_batch_, [&](const std::wstring& name) {
                {
                    const windows::Handle entry = open_in(folder, name, false);
                    if (!entry.valid()) return;
                    if (windows::is_plain_folder(entry.get())) {
                        changed |= move_up(entry.get());
                        return;
                    }
                    (void)windows::delete_when_closed(entry.get());  // seen to below
                }
                changed |= is_gone(folder, name);
            });
        }
        return changed;
    }

    // Whether the entry `name` of `folder` no longer stands there (or waits only for other
    // handles to close to go). A deletion is judged by this rather than by its own success,
    // which a folder with content or a file system that deletes at the close may report
    // without deleting anything.
    static bool is_gone(HANDLE folder, const std::wstring& name) {
        HANDLE handle = nullptr;
        const NTSTATUS status = open_in_with(folder, name, FILE_READ_ATTRIBUTES, handle);
        const windows::Handle entry(handle);
        return status == name_not_found_status || status == path_not_found_status ||
               status == delete_pending_status;
    }

    // Renames the open entry into the top folder under a name of the removal's own; an entry
    // that stands at that name is never replaced.
    bool move_up(HANDLE entry) {
        for (int tries = 0; tries < move_name_tries; ++tries) {
            std::wstring target = L".removing-" + std::to_wstring(moved_count_++);
            const std::size_t name_bytes = target.size() * sizeof(wchar_t);
            std::vector<std::uint64_t> buffer(
                (sizeof(FILE_RENAME_INFO) + name_bytes) / sizeof(std::uint64_t) + 1, 0);
            auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
            info->RootDirectory = top_;
            info->FileNameLength = static_cast<DWORD>(name_bytes);
            std::memcpy(info->FileName, target.data(), name_bytes);
            IO_STATUS_BLOCK status{};
            const NTSTATUS result = ::NtSetInformationFile(
                entry, &status, info, static_cast<ULONG>(buffer.size() * sizeof(std::uint64_t)),
                FileRenameInformation);
            if (result >= 0) {
                moved_up_.push_back(std::move(target));
                return true;
            }
            if (result != name_collision_status) return false;
        }
        return false;
    }

    HANDLE top_;
    std::uint64_t moved_count_ = 0;
    std::vector<std::wstring> moved_up_;
    std::vector<std::uint64_t> top_batch_ = std::vector<std::uint64_t>(listing_batch_units);
    std::vector<std::uint64_t> level_batch_ = std::vector<std::uint64_t>(listing_batch_units);
};

}  // namespace

bool windows::delete_when_closed(HANDLE entry) noexcept {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(entry, &info)) return false;
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
        FILE_BASIC_INFO basic{};
        basic.FileAttributes = info.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY;
        if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        ::SetFileInformationByHandle(entry, FileBasicInfo, &basic, sizeof basic);
    }
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return ::SetFileInformationByHandle(entry, FileDispositionInfo, &disposition,
                                        sizeof disposition) != 0;
}

void windows::remove_folder_content(HANDLE folder) noexcept {
    try {
        FolderFlattening(folder).run();
    } catch (...) {
        // Out of memory for a name: what is left stays, as with any failure of a cleanup.
    }
}

}  // namespace sorvel::platform
