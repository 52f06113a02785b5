// Environment variables on Windows: the process environment of GetEnvironmentVariableW and
// SetEnvironmentVariableW, which the programs started with CreateProcessW inherit.
#include "core/platform/environment.hpp"

#include <vector>

#include "core/platform/windows/internal.hpp"

namespace sorvel::platform {

// Reads, sets and removes variables straight in the process environment, keeping no copy, so a
// read sees the latest change. Each function first refuses a name that is_environment_name
// rejects: the read then gives none, the two writers an invalid-parameter error.
std::optional<std::string> environment_variable(std::string_view name) {
    if (!is_environment_name(name)) return std::nullopt;
    const std::wstring wide_name = windows::wide(name);
    std::vector<wchar_t> buffer(256);
    for (;;) {
        // A variable set to the empty value gives 0 without the not-found error.
        ::SetLastError(ERROR_SUCCESS);
        const DWORD length = ::GetEnvironmentVariableW(wide_name.c_str(), buffer.data(),
                                                       static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return std::string();
        }
        // On success the length leaves out the closing NUL; when the buffer is too small it is the
        // needed size with the NUL. A value of 256 characters gives 257, and the next pass gives
        // 256 < 257.
        if (length < buffer.size())
            return windows::narrow(std::wstring_view(buffer.data(), length));
        // Loops rather than retrying once, since another thread may lengthen the value between
        // calls.
        buffer.resize(length);
    }
}

OsResult<void> set_environment_variable(std::string_view name, std::string_view value) {
    // A NUL inside the value would cut it short at c_str().
    if (!is_environment_name(name) || value.find('\0') != std::string_view::npos) {
        return std::unexpected(os_error(ERROR_INVALID_PARAMETER));
    }
    if (!::SetEnvironmentVariableW(windows::wide(name).c_str(), windows::wide(value).c_str())) {
        return windows::fail();
    }
    return {};
}

OsResult<void> unset_environment_variable(std::string_view name) {
    if (!is_environment_name(name)) return std::unexpected(os_error(ERROR_INVALID_PARAMETER));
    // A null value deletes the variable; one that is already absent counts as success.
    if (!::SetEnvironmentVariableW(windows::wide(name).c_str(), nullptr) &&
        ::GetLastError() != ERROR_ENVVAR_NOT_FOUND) {
        return windows::fail();
    }
    return {};
}

}  // namespace sorvel::platform
