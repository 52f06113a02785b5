// Shared by the Windows implementation files: UTF-8 and UTF-16 conversion, the error of the last
// failed call (GetLastError), an owned HANDLE and the removal of a folder's content.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <expected>
#include <string>
#include <string_view>
#include <utility>

#include "core/platform/files.hpp"

namespace sorvel::platform::windows {

// UTF-8 to UTF-16 and back; ill-formed sequences become U+FFFD.
std::wstring wide(std::string_view text);
std::string narrow(std::wstring_view text);

// The UTF-16 name of a path for the system calls. A NUL inside the path would end the name early
// and name another entry, so such a path fails with ERROR_INVALID_NAME.
[[nodiscard]] inline OsResult<std::wstring> path_name(std::string_view path) {
    if (path.find('\0') != std::string_view::npos) {
        return std::unexpected(os_error(ERROR_INVALID_NAME));
    }
    return wide(path);
}

[[nodiscard]] inline OsError last_error() {
    return os_error(static_cast<std::uint32_t>(::GetLastError()));
}

inline std::unexpected<OsError> fail() {
    return std::unexpected(last_error());
}

// A HANDLE closed when dropped.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (valid()) ::CloseHandle(handle_);
    }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE get() const { return handle_; }
    // Gives the handle up without closing it.
    HANDLE release() { return std::exchange(handle_, nullptr); }

private:
    HANDLE handle_;
};

// Whether the open entry is a folder that is neither a link nor a junction.
[[nodiscard]] bool is_plain_folder(HANDLE entry) noexcept;

// The entry at the path `name` as itself, never what a link or junction leads to (a folder as
// well as a file), opened with `access` and every kind of sharing; not valid when it cannot be
// opened (the reason in GetLastError).
[[nodiscard]] Handle open_entry_itself(const std::wstring& name, DWORD access);

// Opens the entry `name` of the open folder `folder` relative to the folder's handle, as itself
// (a link or junction is opened, never followed), with `access`, every kind of sharing and the
// create options `options` besides; the NTSTATUS of the open, and `handle` null when it failed.
[[nodiscard]] LONG open_in_folder(HANDLE folder, const std::wstring& name, ACCESS_MASK access,
                                  ULONG options, HANDLE& handle);

// Marks the open file, link, junction or empty folder (opened with DELETE access) for deletion
// when its last handle closes, its read-only attribute cleared first; false when it cannot be
// deleted (a folder with content, an entry without the right to).
bool delete_when_closed(HANDLE entry) noexcept;

// Removes everything inside the open folder (a handle with FILE_LIST_DIRECTORY access, which
// stays open), links and junctions removed and never followed, nothing outside the folder
// touched; at most two handles more are open at once and the stack does not grow with the
// depth of the tree (see folder_removal.cpp). Errors are ignored: what cannot be removed stays.
void remove_folder_content(HANDLE folder) noexcept;

// The canonical path of the open file or folder (see canonical()).
[[nodiscard]] OsResult<std::string> final_path(HANDLE handle);

// Opens an existing file or folder (links followed) without asking for access to its content,
// for metadata and canonical paths. A path with a NUL fails with ERROR_INVALID_NAME as the last
// error.
inline Handle open_entry(std::string_view path) {
    const auto name = path_name(path);
    if (!name) {
        ::SetLastError(ERROR_INVALID_NAME);
        return Handle(INVALID_HANDLE_VALUE);
    }
    return Handle(::CreateFileW(name->c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

}  // namespace sorvel::platform::windows
