// Held folders on Windows: a handle opened with FILE_FLAG_OPEN_REPARSE_POINT (a junction or a
// link is not entered), identities from the volume serial number and the file index, and files
// opened relative to the folder's handle (NtCreateFile with a root directory).
#include <utility>

#include "core/platform/held_folder.hpp"
#include "core/platform/windows/internal.hpp"

#include <winternl.h>

namespace sorvel::platform {
namespace {

using windows::fail;

constexpr DWORD share_everything = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE held_handle_of(std::intptr_t native) {
    return reinterpret_cast<HANDLE>(native);
}

// The identity of an open folder; none when it is not a plain folder (a reparse point is not).
std::optional<FolderIdentity> folder_identity(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) return std::nullopt;
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return std::nullopt;
    }
    return FolderIdentity{
        info.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// Whether the entry at `path`, links and junctions not followed, is the folder of `identity`.
bool name_stands_for(std::string_view path, FolderIdentity identity) {
    const auto name = windows::path_name(path);
    if (!name) return false;
    const windows::Handle entry = windows::open_entry_itself(*name, FILE_READ_ATTRIBUTES);
    return entry.valid() && folder_identity(entry.get()) == identity;
}

[[nodiscard]] OsError name_replaced_error() {
    OsError error = os_error(ERROR_FILE_INVALID);
    error.kind = ErrorKind::replaced;
    return error;
}

}  // namespace

bool windows::is_plain_folder(HANDLE entry) noexcept {
    return folder_identity(entry).has_value();
}

windows::Handle windows::open_entry_itself(const std::wstring& name, DWORD access) {
    return Handle(::CreateFileW(name.c_str(), access, share_everything, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                nullptr));
}

LONG windows::open_in_folder(HANDLE folder, const std::wstring& name, ACCESS_MASK access,
                             ULONG options, HANDLE& handle) {
    std::wstring relative = name;
    UNICODE_STRING object{};
    object.Buffer = relative.data();
    object.Length = static_cast<USHORT>(relative.size() * sizeof(wchar_t));
    object.MaximumLength = object.Length;
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &object, OBJ_CASE_INSENSITIVE, folder, nullptr);
    IO_STATUS_BLOCK status{};
    handle = nullptr;
    const NTSTATUS result = ::NtCreateFile(
        &handle, access, &attributes, &status, nullptr, 0, share_everything, FILE_OPEN,
        options | FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
    if (result < 0) handle = nullptr;
    return result;
}

void HeldFolder::close() noexcept {
    if (native_ != invalid) ::CloseHandle(held_handle_of(native_));
    native_ = invalid;
}

OsResult<HeldFolder> hold_folder(std::string_view path) {
    const auto name = windows::path_name(path);
    if (!name) return std::unexpected(name.error());
    windows::Handle handle =
        windows::open_entry_itself(*name, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE);
    if (!handle.valid()) return fail();
    const auto identity = folder_identity(handle.get());
    if (!identity) {
        OsError error = os_error(ERROR_DIRECTORY);
        error.kind = ErrorKind::not_regular;
        return std::unexpected(std::move(error));
    }
    return HeldFolder(reinterpret_cast<std::intptr_t>(handle.release()), std::string(path),
                      *identity);
}

OsResult<OpenRegularFile> open_regular_in(const HeldFolder& folder, std::string_view name) {
    const auto wide_name = windows::path_name(name);
    if (!wide_name) return std::unexpected(wide_name.error());
    HANDLE handle = nullptr;
    // A link or junction is opened as itself (and refused below), never followed.
    const LONG result =
        windows::open_in_folder(held_handle_of(folder.native()), *wide_name,
                                GENERIC_READ | SYNCHRONIZE, FILE_NON_DIRECTORY_FILE, handle);
    if (result < 0) return std::unexpected(os_error(::RtlNtStatusToDosError(result)));
    File file(reinterpret_cast<std::intptr_t>(handle));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) return fail();
    auto kind = metadata(file);
    if (!kind) return std::unexpected(std::move(kind.error()));
    if (kind->kind != FileKind::file ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        OsError error = os_error(ERROR_INVALID_FUNCTION);
        error.kind = ErrorKind::not_regular;
        return std::unexpected(std::move(error));
    }
    return OpenRegularFile{std::move(file), *kind};
}

OsResult<void> move_held_folder_no_replace(HeldFolder& folder, std::string_view to) {
    if (!name_stands_for(folder.path(), folder.identity()))
        return std::unexpected(name_replaced_error());
    if (auto moved = move_folder_no_replace(folder.path(), to); !moved) return moved;
    if (!name_stands_for(to, folder.identity())) {
        // Something took the name's place between the look and the move: it goes back.
        (void)move_folder_no_replace(to, folder.path());
        return std::unexpected(name_replaced_error());
    }
    folder.path_ = std::string(to);
    return {};
}

void remove_held_folder(HeldFolder folder) noexcept {
    windows::remove_folder_content(held_handle_of(folder.native()));
    // The folder itself goes when its name still stands for it, once the held handle (which
    // shares deletion) is closed too.
    const auto name = windows::path_name(folder.path());
    if (!name) return;
    const windows::Handle entry =
        windows::open_entry_itself(*name, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES);
    if (entry.valid() && folder_identity(entry.get()) == folder.identity()) {
        (void)windows::delete_when_closed(entry.get());  // a folder with content left stays
    }
}

}  // namespace sorvel::platform
