// Command-line arguments on Windows: the process's wide command line, split by the system's rules
// and converted to UTF-8.
#include "core/platform/arguments.hpp"

#include "core/platform/windows/internal.hpp"
// (after <windows.h>, which the internal header brings)
#include <shellapi.h>

namespace sorvel::platform {

namespace {

// The UTF-8 form of a UTF-16 argument, or none when it holds an unpaired surrogate.
std::optional<std::string> strict_utf8(std::wstring_view text) {
    if (text.empty()) return std::string();
    const int size = static_cast<int>(text.size());
    const int length = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), size,
                                             nullptr, 0, nullptr, nullptr);
    if (length <= 0) return std::nullopt;
    std::string result(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), size, result.data(), length,
                          nullptr, nullptr);
    return result;
}

}  // namespace

std::vector<std::optional<std::string>> program_arguments(int, char**) {
    std::vector<std::optional<std::string>> arguments;
    int count = 0;
    LPWSTR* wide_arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide_arguments == nullptr) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(strict_utf8(wide_arguments[i]));
    ::LocalFree(wide_arguments);
    return arguments;
}

}  // namespace sorvel::platform
