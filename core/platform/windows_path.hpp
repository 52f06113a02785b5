// The Windows path grammar as pure functions of the text, built and tested on every platform.
#pragma once

#include <string_view>

namespace sorvel::platform {

enum class WindowsPrefixKind : unsigned char {
    none,
    disk,           // `C:`
    verbatim_disk,  // `\\?\C:`
    verbatim,       // `\\?\name`
    verbatim_unc,   // `\\?\UNC\server\share`
    unc,            // `\\server\share`
    device          // `\\.\name`
};

// A path read as Windows reads it: an optional prefix (a drive `C:`, a share `\\server\share`, or
// a form that begins with two separators and `?` or `.` and a separator: `\\?\C:`,
// `\\?\UNC\server\share`, `\\?\name`, `\\.\name`), an optional root separator, then the
// components. `/` and `\` both separate, except after a prefix spelled exactly `\\?\`, which the
// system takes verbatim: there only `\` separates. The views point into the parsed text.
struct WindowsPath {
    WindowsPrefixKind kind = WindowsPrefixKind::none;
    std::string_view prefix;      // the whole prefix as written (empty for none)
    std::string_view first;       // drive letter, verbatim name, device or server
    std::string_view second;      // share
    bool verbatim = false;        // the prefix is spelled `\\?\`: only `\` separates after it
    bool root_separator = false;  // a separator follows the prefix
    std::string_view rest;        // the text after the prefix and root separator
};

[[nodiscard]] WindowsPath parse_windows_path(std::string_view path);

// Whether `c` separates components in a path whose prefix is (`verbatim`) or is not `\\?\`.
[[nodiscard]] constexpr bool is_windows_separator(char c, bool verbatim = false) {
    return c == '\\' || (c == '/' && !verbatim);
}

// Whether two parsed paths have the same prefix: the same kind, drive letters compared without
// case, every other part byte for byte (the separators written in a prefix do not count).
[[nodiscard]] bool same_windows_prefix(const WindowsPath& a, const WindowsPath& b);

// The components of a parsed path, in order, skipping empty ones and `.`; a `.` that is the first
// component is kept when `keep_leading_dot` (the caller's rule for relative paths). `..` is an
// ordinary component.
class WindowsComponents {
public:
    WindowsComponents(const WindowsPath& path, bool keep_leading_dot)
        : rest_(path.rest), verbatim_(path.verbatim), keep_leading_dot_(keep_leading_dot) {}

    // The next component into `component`; false at the end.
    [[nodiscard]] bool next(std::string_view& component);

private:
    std::string_view rest_;
    bool verbatim_ = false;
    bool keep_leading_dot_ = false;
    bool started_ = false;
};

}  // namespace sorvel::platform
