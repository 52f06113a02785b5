// Path splitting on Windows: drive, share and `\\?\` prefixes; `/` and `\` both separate (only
// `\` after a `\\?\` prefix, where the system takes the text verbatim).
#include <vector>

#include "core/platform/windows/internal.hpp"

namespace sorvel::platform {
namespace {

bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// End of the text that runs from `start` to the next separator (or the end).
std::size_t component_end(std::string_view path, std::size_t start, bool verbatim) {
    while (start < path.size() && !(verbatim ? path[start] == '\\' : is_separator(path[start]))) {
        ++start;
    }
    return start;
}

// Length of the prefix at the start of `path` (0 when there is none).
std::size_t prefix_length(std::string_view path, bool& verbatim) {
    verbatim = false;
    if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1])) {
        if (path.size() >= 4 && path[2] == '?' && path[3] == '\\') {
            verbatim = true;
            const std::string_view rest = path.substr(4);
            if (rest.size() >= 4 && rest.substr(0, 4) == "UNC\\") {
                const std::size_t server = component_end(path, 8, true);
                return component_end(path, server < path.size() ? server + 1 : server, true);
            }
            if (rest.size() >= 2 && is_letter(rest[0]) && rest[1] == ':' &&
                (rest.size() == 2 || rest[2] == '\\')) {
                return 6;
            }
            return component_end(path, 4, true);
        }
        if (path.size() >= 4 && path[2] == '.' && is_separator(path[3])) {
            return component_end(path, 4, false);
        }
        const std::size_t server = component_end(path, 2, false);
        if (server == 2) return 0;
        return component_end(path, server < path.size() ? server + 1 : server, false);
    }
    if (path.size() >= 2 && is_letter(path[0]) && path[1] == ':') return 2;
    return 0;
}

// Index of the drive letter in a `X:` or `\\?\X:` prefix.
std::size_t drive_letter(std::string_view prefix) {
    if (prefix.size() == 2 && prefix[1] == ':') return 0;
    if (prefix.size() == 6 && prefix.starts_with("\\\\?\\") && prefix[5] == ':') return 4;
    return std::string_view::npos;
}

}  // namespace

char preferred_separator() {
    return '\\';
}

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

PathParts split_path(std::string_view path) {
    PathParts parts;
    bool verbatim = false;
    const std::size_t prefix = prefix_length(path, verbatim);
    parts.prefix = path.substr(0, prefix);
    std::size_t start = prefix;
    if (start < path.size() && (verbatim ? path[start] == '\\' : is_separator(path[start]))) {
        parts.has_root = true;
        ++start;
    }
    const std::size_t first = start;
    while (start < path.size()) {
        const std::size_t end = component_end(path, start, verbatim);
        const std::string_view component = path.substr(start, end - start);
        const bool leading_dot = start == first && prefix == 0 && !parts.has_root;
        if (!component.empty() && (component != "." || leading_dot)) {
            parts.components.push_back(component);
        }
        start = end + 1;
    }
    return parts;
}

bool same_prefix(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const std::size_t letter = drive_letter(a);
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        if (i != letter || drive_letter(b) != letter || upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

OsResult<std::string> absolute_path(std::string_view path) {
    const auto checked = windows::path_name(path.empty() ? std::string_view(".") : path);
    if (!checked) return std::unexpected(checked.error());
    const std::wstring& name = *checked;
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetFullPathNameW(name.c_str(), static_cast<DWORD>(buffer.size()),
                                                buffer.data(), nullptr);
        if (length == 0) return windows::fail();
        if (length < buffer.size()) return windows::narrow({buffer.data(), length});
        buffer.resize(length);
    }
}

}  // namespace sorvel::platform
