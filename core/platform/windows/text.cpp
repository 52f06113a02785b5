// UTF-8 and UTF-16 conversion for the Windows calls.
#include "core/platform/windows/internal.hpp"

namespace sorvel::platform::windows {

// The first call measures, the second converts. The explicit size means no terminating NUL is
// added or needed. Empty text returns early because the system call rejects a size of zero.
std::wstring wide(std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, result.data(), length);
    return result;
}

// Measures and converts like wide(). The length counts bytes, not characters: the single UTF-16
// unit of `€` becomes three bytes.
std::string narrow(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, result.data(), length, nullptr, nullptr);
    return result;
}

}  // namespace sorvel::platform::windows
