// System error texts on POSIX: strerror's description followed by " (os error N)".
#include <cerrno>
#include <cstring>

#include "core/platform/files.hpp"

namespace sorvel::platform {
namespace {

// strerror_r comes in a GNU form (returns the text) and an XSI form (fills the buffer).
[[maybe_unused]] const char* description(char* result, const char*) {
    return result;
}
[[maybe_unused]] const char* description(int failed, const char* buffer) {
    return failed == 0 ? buffer : "Unknown error";
}

}  // namespace

OsError os_error(std::uint32_t code) {
    char buffer[256] = {};
    const int value = static_cast<int>(code);
    const char* text = description(strerror_r(value, buffer, sizeof buffer), buffer);
    ErrorKind kind = ErrorKind::other;
    // A missing folder on the way (ENOTDIR: a file stands where a folder is expected) counts as
    // missing, as the Windows path-not-found error does.
    if (value == ENOENT || value == ENOTDIR) kind = ErrorKind::not_found;
    if (value == EEXIST) kind = ErrorKind::already_exists;
    return OsError{kind, code, std::string(text) + " (os error " + std::to_string(code) + ")"};
}

}  // namespace sorvel::platform
