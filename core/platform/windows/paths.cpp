// Path splitting on Windows: the Windows path grammar (core/platform/windows_path.hpp) and the
// system's full path.
#include <vector>

#include "core/platform/windows/internal.hpp"
#include "core/platform/windows_path.hpp"

namespace sorvel::platform {

char preferred_separator() {
    return '\\';
}

bool is_separator(char c) {
    return is_windows_separator(c);
}

// The grammar in parse_windows_path cuts off the prefix and root separator; WindowsComponents then
// walks the rest, so repeated separators leave no empty components. For `C:\a\\b` the prefix is
// `C:`, has_root is true and the components are `a` and `b`.
PathParts split_path(std::string_view path) {
    const WindowsPath parsed = parse_windows_path(path);
    PathParts parts;
    parts.prefix = parsed.prefix;
    parts.has_root = parsed.root_separator;
    // A `.` is kept only at the very start of a relative path.
    WindowsComponents components(parsed,
                                 parsed.kind == WindowsPrefixKind::none && !parsed.root_separator);
    for (std::string_view component; components.next(component);) {
        parts.components.push_back(component);
    }
    return parts;
}

bool same_prefix(std::string_view a, std::string_view b) {
    return same_windows_prefix(parse_windows_path(a), parse_windows_path(b));
}

// An empty path stands for the current folder, asked for as `.`. The entry need not exist, because
// GetFullPathNameW works on the name alone.
OsResult<std::string> absolute_path(std::string_view path) {
    const auto checked = windows::path_name(path.empty() ? std::string_view(".") : path);
    if (!checked) return std::unexpected(checked.error());
    const std::wstring& name = *checked;
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetFullPathNameW(name.c_str(), static_cast<DWORD>(buffer.size()),
                                                buffer.data(), nullptr);
        if (length == 0) return windows::fail();
        // On success the length leaves out the terminating NUL, so it is below the buffer size;
        // when the buffer is too small it is the size needed, NUL included. A result of 300
        // characters first gives 301, and the second round gives 300 in a buffer of 301.
        if (length < buffer.size()) return windows::narrow({buffer.data(), length});
        buffer.resize(length);
    }
}

}  // namespace sorvel::platform
