// The Windows path grammar: prefixes, the root separator and components.
#include "core/platform/windows_path.hpp"

namespace sorvel::platform {
namespace {

bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Changes ASCII letters only and does not depend on the locale, which is enough for drive letters.
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Takes the text up to the next separator from `text` and skips that separator.
std::string_view take_component(std::string_view& text, bool verbatim) {
    std::size_t end = 0;
    while (end < text.size() && !is_windows_separator(text[end], verbatim)) ++end;
    const std::string_view component = text.substr(0, end);
    // At the end of the text there is no separator to skip. `text` is then empty but still points
    // at the end of the path, which end_prefix relies on when a part is missing.
    text.remove_prefix(end < text.size() ? end + 1 : end);
    return component;
}

bool is_drive(std::string_view component) {
    return component.size() == 2 && is_letter(component[0]) && component[1] == ':';
}

}  // namespace

// Nothing is copied: the parts are views into `path`, which must outlive them.
// `\\server\share\dir` gives the prefix `\\server\share`, a root separator and the rest `dir`.
WindowsPath parse_windows_path(std::string_view path) {
    WindowsPath parsed;
    std::string_view rest = path;
    // The prefix ends where its last part (taken from `path`) ends.
    const auto end_prefix = [&](std::string_view last) {
        // Measured by pointer distance, so `last` must be a view into `path`, even when empty. For
        // `\\server` the second part is empty at the end of the path, and the prefix is the whole
        // text.
        const auto length = static_cast<std::size_t>(last.data() + last.size() - path.data());
        parsed.prefix = path.substr(0, length);
        rest = path.substr(length);
    };
    if (path.size() >= 2 && is_windows_separator(path[0]) && is_windows_separator(path[1])) {
        std::string_view after = path.substr(2);
        if (after.size() >= 2 && (after[0] == '?' || after[0] == '.') &&
            is_windows_separator(after[1])) {
            const bool device = after[0] == '.';
            // Only the exact backslash spelling is verbatim. `//?/C:/x` takes this branch too and
            // gets a verbatim kind, but its flag stays false for the separator tests.
            parsed.verbatim = path.starts_with("\\\\?\\");
            after.remove_prefix(2);
            parsed.first = take_component(after, parsed.verbatim);
            if (device) {
                parsed.kind = WindowsPrefixKind::device;
            } else if (parsed.first == "UNC") {
                // `UNC` is only a marker, matched in capitals; the server and share after it
                // replace it as the two parts.
                parsed.kind = WindowsPrefixKind::verbatim_unc;
                parsed.first = take_component(after, parsed.verbatim);
                parsed.second = take_component(after, parsed.verbatim);
            } else {
                parsed.kind = is_drive(parsed.first) ? WindowsPrefixKind::verbatim_disk
                                                     : WindowsPrefixKind::verbatim;
            }
            end_prefix(parsed.kind == WindowsPrefixKind::verbatim_unc ? parsed.second
                                                                      : parsed.first);
        } else if (!after.empty() && !is_windows_separator(after[0])) {
            // A third separator in a row does not get here: `\\\x` has no prefix, only a root
            // separator.
            parsed.kind = WindowsPrefixKind::unc;
            parsed.first = take_component(after, false);
            parsed.second = take_component(after, false);
            end_prefix(parsed.second);
        }
    } else if (path.size() >= 2 && is_drive(path.substr(0, 2))) {
        // The colon belongs to the prefix but not to `first`. `C:x` has no root separator and the
        // rest `x`, whereas `C:\x` has one.
        parsed.kind = WindowsPrefixKind::disk;
        parsed.first = path.substr(0, 1);
        parsed.prefix = path.substr(0, 2);
        rest = path.substr(2);
    }
    parsed.root_separator = !rest.empty() && is_windows_separator(rest.front(), parsed.verbatim);
    if (parsed.root_separator) rest.remove_prefix(1);
    parsed.rest = rest;
    return parsed;
}

// `first` is `C` for a plain drive and `C:` for a verbatim one, so only its first character is
// compared, ignoring case. `C:` and `\\?\C:` differ by kind. Other prefixes must match exactly,
// case included.
bool same_windows_prefix(const WindowsPath& a, const WindowsPath& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == WindowsPrefixKind::disk || a.kind == WindowsPrefixKind::verbatim_disk) {
        return upper(a.first[0]) == upper(b.first[0]);
    }
    return a.first == b.first && a.second == b.second;
}

// Skips empty components and each `.` except a leading one when keep_leading_dot_ is set:
// `.\a\.\b` then gives `.`, `a`, `b`. `..` is returned like a name. After false, `component` may
// hold a skipped piece and must not be used.
bool WindowsComponents::next(std::string_view& component) {
    while (!rest_.empty()) {
        const bool first = !started_;
        started_ = true;
        component = take_component(rest_, verbatim_);
        if (component.empty()) continue;
        if (component == "." && !(first && keep_leading_dot_)) continue;
        return true;
    }
    return false;
}

}  // namespace sorvel::platform
