// Files, metadata and canonical paths on Windows.
#include <algorithm>
#include <vector>

#include "core/platform/windows/internal.hpp"

namespace sorvel::platform {
namespace {

using windows::fail;

// Opens, reads, writes, replaces and describes files through Win32 handles, which File keeps as
// integers. The functions that take a path first convert it with path_name or open_entry and
// return that failure before doing anything else. Failed system calls become an OsError through
// fail(), which has to run before another call changes the thread's last error. Sharing
// everything, deletion included, lets other handles rename or delete a file while it is open here.
constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The attributes that a file replacing another takes over. Read-only is not among them: a
// read-only temporary file could not be removed, and a read-only destination cannot be replaced.
constexpr DWORD kept_attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

HANDLE handle_of(std::intptr_t native) {
    return reinterpret_cast<HANDLE>(native);
}

// A handle that is neither a folder nor on a disk keeps the kind that Metadata starts with, which
// is how open_regular tells devices and pipes apart. The permissions hold just the attributes that
// create_new accepts back.
[[nodiscard]] OsResult<Metadata> metadata_of(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) return fail();
    Metadata result;
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        result.kind = FileKind::folder;
    } else if (::GetFileType(handle) == FILE_TYPE_DISK) {
        result.kind = FileKind::file;
    }
    result.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    result.permissions = info.dwFileAttributes & kept_attributes;
    return result;
}

[[nodiscard]] OsResult<File> open_file(std::string_view path, DWORD access, DWORD disposition,
                                       DWORD attributes) {
    const auto name = windows::path_name(path);
    if (!name) return std::unexpected(name.error());
    const HANDLE handle =
        ::CreateFileW(name->c_str(), access, share_all, nullptr, disposition, attributes, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return fail();
    return File(reinterpret_cast<std::intptr_t>(handle));
}

}  // namespace

// Resetting the handle makes a second close do nothing, so a handle value the system has since
// reused is not closed by mistake.
void File::close() noexcept {
    if (native_ != invalid) ::CloseHandle(handle_of(native_));
    native_ = invalid;
}

OsResult<std::size_t> File::read(std::span<char> buffer) {
    // ReadFile counts in 32 bits, so a request is capped at 1 GiB and the cast cannot cut it
    // short. A 5 GiB buffer gets at most 1 GiB per call, and callers must go by the returned
    // count.
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1u << 30));
    DWORD count = 0;
    if (!::ReadFile(handle_of(native_), buffer.data(), want, &count, nullptr)) {
        // The writing end of a pipe was closed: the end of the data.
        if (::GetLastError() == ERROR_BROKEN_PIPE) return 0;
        return fail();
    }
    return count;
}

// Keeps reading until the buffer is full or the file ends, so a count below the buffer's size
// means the end was reached. The handle is synchronous, so these reads also move the position that
// read() continues from.
OsResult<std::size_t> File::read_at(std::uint64_t offset, std::span<char> buffer) {
    std::size_t got = 0;
    while (got < buffer.size()) {
        const std::uint64_t at = offset + got;
        OVERLAPPED place{};
        // The offset travels in two halves: 0x100000010 becomes Offset 0x10 and OffsetHigh 1.
        place.Offset = static_cast<DWORD>(at);
        place.OffsetHigh = static_cast<DWORD>(at >> 32);
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(buffer.size() - got, 1u << 30));
        DWORD count = 0;
        if (!::ReadFile(handle_of(native_), buffer.data() + got, want, &count, &place)) {
            // With an explicit offset, a read at or past the end fails with this code instead of
            // succeeding with zero bytes.
            if (::GetLastError() == ERROR_HANDLE_EOF) break;
            return fail();
        }
        if (count == 0) break;
        got += count;
    }
    return got;
}

// On failure, part of the bytes may already be in the file, and the error does not say how many.
OsResult<void> File::write_all(std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD count = 0;
        if (!::WriteFile(handle_of(native_), bytes.data(), want, &count, nullptr)) return fail();
        // A write that succeeds without taking a byte would otherwise repeat this loop forever.
        if (count == 0) return std::unexpected(os_error(ERROR_WRITE_FAULT));
        bytes.remove_prefix(count);
    }
    return {};
}

OsResult<void> File::sync() {
    if (!::FlushFileBuffers(handle_of(native_))) return fail();
    return {};
}

OsResult<File> open_for_reading(std::string_view path) {
    return open_file(path, GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
}

OsResult<OpenRegularFile> open_regular(std::string_view path) {
    // What the path leads to must be a regular file on a disk, not a device or a pipe.
    auto file = open_for_reading(path);
    if (!file) return std::unexpected(std::move(file.error()));
    // The open handle is examined, not the path again, so the kind and size belong to the very
    // file that is returned even if the name is replaced meanwhile.
    auto info = metadata(*file);
    if (!info) return std::unexpected(std::move(info.error()));
    if (info->kind != FileKind::file) {
        OsError error = os_error(ERROR_INVALID_FUNCTION);
        // os_error gives `other` for this code, so the kind is set by hand.
        error.kind = ErrorKind::not_regular;
        return std::unexpected(std::move(error));
    }
    return OpenRegularFile{std::move(*file), *info};
}

OsResult<File> create_or_truncate(std::string_view path) {
    return open_file(path, GENERIC_WRITE, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL);
}

// CREATE_NEW fails when the name is taken, and os_error reports that as already_exists, so a
// caller can try another name.
OsResult<File> create_new(std::string_view path, bool temporary,
                          std::optional<std::uint32_t> permissions) {
    DWORD attributes = permissions ? (*permissions & kept_attributes) : 0;
    if (temporary) attributes |= FILE_ATTRIBUTE_TEMPORARY;
    // FILE_ATTRIBUTE_NORMAL is valid only on its own, so it stands in when no other attribute is
    // set.
    return open_file(path, GENERIC_READ | GENERIC_WRITE, CREATE_NEW,
                     attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL);
}

OsResult<void> replace_file(std::string_view from, std::string_view to) {
    const auto source_name = windows::path_name(from);
    if (!source_name) return std::unexpected(source_name.error());
    const auto target = windows::path_name(to);
    if (!target) return std::unexpected(target.error());
    const std::wstring& source = *source_name;
    // The destination must end up an ordinary file, not one marked temporary; the attributes it
    // was given otherwise stay.
    const DWORD attributes = ::GetFileAttributesW(source.c_str());
    const bool temporary =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_TEMPORARY) != 0;
    // A hidden temporary file, 0x102, becomes 0x2. A file that was only temporary comes to 0,
    // which the next call passes as FILE_ATTRIBUTE_NORMAL.
    const DWORD ordinary = temporary ? attributes & ~FILE_ATTRIBUTE_TEMPORARY : attributes;
    if (temporary &&
        !::SetFileAttributesW(source.c_str(), ordinary != 0 ? ordinary : FILE_ATTRIBUTE_NORMAL)) {
        return fail();
    }
    // Write-through makes the call return only once the move has reached the disk.
    if (!::MoveFileExW(source.c_str(), target->c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // Taken before the attributes are put back, since that call may overwrite the last error.
        const OsError error = windows::last_error();
        if (temporary) ::SetFileAttributesW(source.c_str(), FILE_ATTRIBUTE_TEMPORARY);
        return std::unexpected(error);
    }
    return {};
}

OsResult<void> remove_file(std::string_view path) {
    const auto name = windows::path_name(path);
    if (!name) return std::unexpected(name.error());
    if (!::DeleteFileW(name->c_str())) return fail();
    return {};
}

OsResult<Metadata> metadata(std::string_view path) {
    const windows::Handle entry = windows::open_entry(path);
    if (!entry.valid()) return fail();
    return metadata_of(entry.get());
}

OsResult<Metadata> metadata(const File& file) {
    return metadata_of(handle_of(file.native()));
}

// The system returns the length without the terminator when the path fits, but the size needed
// with it when it does not. A path of 300 characters first gives 301 against a buffer of 260;
// after the resize the second call gives 300, which is below 301, and the loop ends.
OsResult<std::string> windows::final_path(HANDLE handle) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()),
                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return fail();
        if (length < buffer.size()) return windows::narrow({buffer.data(), length});
        buffer.resize(length);
    }
}

// The entry must exist, because the path is read back from an open handle and not worked out from
// the text.
OsResult<std::string> canonical(std::string_view path) {
    const windows::Handle entry = windows::open_entry(path);
    if (!entry.valid()) return fail();
    return windows::final_path(entry.get());
}

}  // namespace sorvel::platform
