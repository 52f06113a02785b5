// Showing a folder on POSIX: xdg-open hands a folder to the file manager as it hands an address
// to the browser, so the browser opener serves both.
#include "core/platform/folder_view.hpp"
#include "core/platform/browser.hpp"

namespace sorvel::platform {

OsResult<std::optional<WatchedProcess>> show_folder(std::string_view folder) {
    return open_in_browser(folder);
}

}  // namespace sorvel::platform
