// Modification times on Windows: the last-write FILETIME of the file's handle.
#include "core/platform/file_times.hpp"

#include "core/platform/windows/internal.hpp"

namespace sorvel::platform {

// Reads and sets a file's last-write time as one 64-bit FileTime, by way of a handle opened for
// the call and closed on return. Both directions split the value the same way, so a time that was
// read can be written back unchanged.
OsResult<FileTime> modification_time(std::string_view path) {
    const windows::Handle entry = windows::open_entry(path);
    if (!entry.valid()) return windows::fail();
    // The same query as metadata(), which a handle opened without content access may make.
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(entry.get(), &info)) return windows::fail();
    const FILETIME written = info.ftLastWriteTime;
    // A high half of 1 and a low half of 5 give 0x100000005. The widening comes before the shift,
    // which would otherwise lose the high half.
    return static_cast<FileTime>((static_cast<std::uint64_t>(written.dwHighDateTime) << 32) |
                                 written.dwLowDateTime);
}

OsResult<void> set_modification_time(std::string_view path, FileTime time) {
    const auto name = windows::path_name(path);
    if (!name) return std::unexpected(name.error());
    // Backup semantics let the call open folders as well as files.
    const windows::Handle entry(
        ::CreateFileW(name->c_str(), FILE_WRITE_ATTRIBUTES,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!entry.valid()) return windows::fail();
    const auto ticks = static_cast<std::uint64_t>(time);
    FILETIME written{};
    written.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    written.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    // The null pointers leave the creation and last-access times as they are.
    if (!::SetFileTime(entry.get(), nullptr, nullptr, &written)) return windows::fail();
    return {};
}

}  // namespace sorvel::platform
