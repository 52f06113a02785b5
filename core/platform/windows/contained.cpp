// Opening a file inside a folder on Windows: the handle is opened first, and the path that the
// system gives for that same handle must lie inside the folder.
#include "core/platform/contained.hpp"
#include "core/platform/windows/internal.hpp"

namespace sorvel::platform {

OsResult<ContainedFile> open_within(std::string_view root, std::string_view relative) {
    const auto name = windows::path_name(join_path(root, relative));
    if (!name) return std::unexpected(name.error());
    // Folders open too (the caller refuses them by their metadata), as they do for canonical().
    const HANDLE handle = ::CreateFileW(
        name->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return windows::fail();
    File file(reinterpret_cast<std::intptr_t>(handle));
    auto path = windows::final_path(handle);
    if (!path) return std::unexpected(std::move(path.error()));
    if (!path_within(*path, root)) {
        OsError error = os_error(ERROR_ACCESS_DENIED);
        error.kind = ErrorKind::outside;
        return std::unexpected(std::move(error));
    }
    return ContainedFile{std::move(file), std::move(*path)};
}

}  // namespace sorvel::platform
