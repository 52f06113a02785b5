// System error texts on Windows: FormatMessageW's description followed by " (os error N)".
#include "core/platform/windows/internal.hpp"

namespace sorvel::platform {

// Builds the error value for a system code: the code itself, a readable text and a kind that
// callers can branch on without comparing codes. The text is looked up first, with a fallback that
// names both the code and the lookup's own failure; the kind is then chosen from the bare code. An
// HRESULT passed in as a number therefore stays `other`: 0x80070002 does not equal
// ERROR_FILE_NOT_FOUND, which is 2.
OsError os_error(std::uint32_t code) {
    wchar_t buffer[2048];
    // No arguments are passed for inserts such as %1, so they must be left in the text unexpanded.
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                         0, buffer, static_cast<DWORD>(std::size(buffer)), nullptr);
    std::string description;
    if (length == 0) {
        description = "OS Error " + std::to_string(code) + " (FormatMessageW() returned error " +
                      std::to_string(::GetLastError()) + ")";
    } else {
        description = windows::narrow({buffer, length});
        // FormatMessageW ends its text with a line break.
        while (!description.empty() && (description.back() == '\r' || description.back() == '\n' ||
                                        description.back() == ' ' || description.back() == '\t')) {
            description.pop_back();
        }
    }
    ErrorKind kind = ErrorKind::other;
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) kind = ErrorKind::not_found;
    if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) {
        kind = ErrorKind::already_exists;
    }
    return OsError{kind, code, description + " (os error " + std::to_string(code) + ")"};
}

}  // namespace sorvel::platform
