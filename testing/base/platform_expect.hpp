// Expectations that differ between the POSIX and the Windows build by design (system error texts
// and codes, separators, the form of canonical paths), and folder links for tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "core/platform/files.hpp"

#ifdef _WIN32
#include "core/platform/windows/internal.hpp"
#endif

namespace sorvel::test {

#ifdef _WIN32
inline constexpr bool on_windows = true;
#else
inline constexpr bool on_windows = false;
#endif

// The system error text of a failure: on POSIX the exact text given; on Windows the system's
// description of the Win32 error `windows_code` (which depends on the system's language) in the
// same "<description> (os error <code>)" form.
inline std::string system_text(std::string_view posix_text, std::uint32_t windows_code) {
    if constexpr (on_windows) return platform::os_error(windows_code).text;
    return std::string(posix_text);
}

// `path` with every `/` turned into the platform's separator.
inline std::string native(std::string_view path) {
    std::string result(path);
    for (char& c : result) {
        if (c == '/') c = platform::preferred_separator();
    }
    return result;
}

// How the platform's canonicalisation writes an absolute path of the Windows build's usual
// form (`C:\...`): on Windows in the extended-length form that begins with `\\?\`.
inline std::string canonical_form(std::string_view absolute) {
    return on_windows ? "\\\\?\\" + std::string(absolute) : std::string(absolute);
}

// Makes `link` a link to the file or folder `target`; false when this system cannot (Windows
// without the right to make links, or wine, which does not keep them).
inline bool make_link(const std::string& target, const std::string& link, bool folder) {
#ifdef _WIN32
    const std::wstring name = platform::windows::wide(link);
    ::CreateSymbolicLinkW(
        name.c_str(), platform::windows::wide(target).c_str(),
        (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
#else
    std::error_code error;
    if (folder) {
        std::filesystem::create_directory_symlink(target, link, error);
    } else {
        std::filesystem::create_symlink(target, link, error);
    }
    return !error;
#endif
}
inline bool make_folder_link(const std::string& target, const std::string& link) {
    return make_link(target, link, true);
}
inline bool make_file_link(const std::string& target, const std::string& link) {
    return make_link(target, link, false);
}

}  // namespace sorvel::test
