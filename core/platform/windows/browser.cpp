// Opening a web address on Windows: the shell's "open" action.
#include "core/platform/browser.hpp"
#include "core/platform/windows/internal.hpp"  // <windows.h>, which the shell's header needs first

#include <shellapi.h>

namespace sorvel::platform {

OsResult<std::optional<WatchedProcess>> open_in_browser(std::string_view address) {
    const auto name = windows::path_name(address);
    if (!name) return std::unexpected(os_error(ERROR_INVALID_PARAMETER));
    const HINSTANCE result =
        ::ShellExecuteW(nullptr, L"open", name->c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // Values above 32 mean success; the others are the shell's own codes, told here as the
    // system errors they stand for (the low ones are system error codes already).
    const auto code = reinterpret_cast<std::intptr_t>(result);
    if (code > 32) return std::optional<WatchedProcess>();
    switch (code) {
        case 0:
            return std::unexpected(os_error(ERROR_OUTOFMEMORY));
        case SE_ERR_SHARE:
            return std::unexpected(os_error(ERROR_SHARING_VIOLATION));
        case SE_ERR_DLLNOTFOUND:
            return std::unexpected(os_error(ERROR_DLL_NOT_FOUND));
        case SE_ERR_DDETIMEOUT:
        case SE_ERR_DDEFAIL:
        case SE_ERR_DDEBUSY:
            return std::unexpected(os_error(ERROR_DDE_FAIL));
        case SE_ERR_ASSOCINCOMPLETE:
        case SE_ERR_NOASSOC:
            return std::unexpected(os_error(ERROR_NO_ASSOCIATION));
        default:
            return std::unexpected(os_error(static_cast<std::uint32_t>(code)));
    }
}

}  // namespace sorvel::platform
