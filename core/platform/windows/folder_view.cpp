// Showing a folder on Windows: explorer.exe of the Windows folder, detached, its standard streams
// on the null device.
#include <string>

#include "core/platform/folder_view.hpp"
#include "core/platform/process.hpp"
#include "core/platform/windows/internal.hpp"

namespace sorvel::platform {

// Starts Explorer on a folder and lets it run on its own. Explorer's full path is built from the
// system's Windows folder, so no search path decides which program runs.
OsResult<std::optional<WatchedProcess>> show_folder(std::string_view folder) {
    // An embedded null would end the argument early and name a different folder.
    if (folder.find('\0') != std::string_view::npos) {
        return std::unexpected(os_error(ERROR_INVALID_PARAMETER));
    }
    std::wstring windows_folder(MAX_PATH + 1, L'\0');
    UINT length = ::GetSystemWindowsDirectoryW(windows_folder.data(),
                                               static_cast<UINT>(windows_folder.size()));
    // A result above the buffer's size is the size needed, terminator included, so one retry with
    // that size follows.
    if (length > windows_folder.size()) {
        windows_folder.assign(length, L'\0');
        length = ::GetSystemWindowsDirectoryW(windows_folder.data(),
                                              static_cast<UINT>(windows_folder.size()));
    }
    if (length == 0 || length > windows_folder.size()) return windows::fail();
    windows_folder.resize(length);
    const std::string explorer = join_path(windows::narrow(windows_folder), "explorer.exe");
    const std::string arguments[] = {std::string(folder)};
    auto started = WatchedProcess::start(explorer, arguments);
    if (!started) return std::unexpected(std::move(started.error()));
    started->detach();
    // Success carries an empty optional, as the detached process leaves the caller nothing to
    // watch.
    return std::optional<WatchedProcess>();
}

}  // namespace sorvel::platform
