// Root comparison: the Windows path grammar as a pure function, and the platform's rule.
#include "editors/roots.hpp"

#include "core/platform/files.hpp"

namespace sorvel::editors {
namespace {

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

enum class PrefixKind : unsigned char {
    none,
    disk,
    verbatim_disk,
    verbatim,
    verbatim_unc,
    unc,
    device
};

struct WindowsPath {
    PrefixKind kind = PrefixKind::none;
    std::string_view first;   // drive letter, verbatim name, device or server
    std::string_view second;  // share
    bool has_root = false;    // a separator after the prefix, or a prefix other than a drive
    std::string_view rest;    // the text after the prefix and root separator
};

// Takes the text up to the next separator from `text` and skips that separator.
std::string_view take_component(std::string_view& text) {
    std::size_t end = 0;
    while (end < text.size() && !is_separator(text[end])) ++end;
    const std::string_view component = text.substr(0, end);
    text.remove_prefix(end < text.size() ? end + 1 : end);
    return component;
}

bool is_drive(std::string_view component) {
    return component.size() == 2 && is_letter(component[0]) && component[1] == ':';
}

WindowsPath parse_windows_path(std::string_view path) {
    WindowsPath parsed;
    std::string_view rest = path;
    if (rest.size() >= 2 && is_separator(rest[0]) && is_separator(rest[1])) {
        std::string_view after = rest.substr(2);
        if (after.size() >= 2 && (after[0] == '?' || after[0] == '.') && is_separator(after[1])) {
            const bool device = after[0] == '.';
            after.remove_prefix(2);
            parsed.first = take_component(after);
            if (device) {
                parsed.kind = PrefixKind::device;
            } else if (parsed.first == "UNC") {
                parsed.kind = PrefixKind::verbatim_unc;
                parsed.first = take_component(after);
                parsed.second = take_component(after);
            } else {
                parsed.kind =
                    is_drive(parsed.first) ? PrefixKind::verbatim_disk : PrefixKind::verbatim;
            }
            rest = after;
        } else if (!after.empty() && !is_separator(after[0])) {
            parsed.kind = PrefixKind::unc;
            parsed.first = take_component(after);
            parsed.second = take_component(after);
            rest = after;
        }
    } else if (rest.size() >= 2 && is_drive(rest.substr(0, 2))) {
        parsed.kind = PrefixKind::disk;
        parsed.first = rest.substr(0, 1);
        rest.remove_prefix(2);
    }
    const bool physical_root = !rest.empty() && is_separator(rest.front());
    if (parsed.kind == PrefixKind::none || parsed.kind == PrefixKind::disk) {
        parsed.has_root = physical_root;
    } else {
        parsed.has_root = true;  // every prefix but a drive stands for a root
    }
    parsed.rest = rest;
    return parsed;
}

bool same_prefix(const WindowsPath& a, const WindowsPath& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == PrefixKind::disk || a.kind == PrefixKind::verbatim_disk) {
        return upper(a.first[0]) == upper(b.first[0]);
    }
    return a.first == b.first && a.second == b.second;
}

// The components of a path's text after its prefix and root, skipping empty and `.` ones (a
// leading `.` of a path without a root is kept).
class Components {
public:
    Components(std::string_view rest, bool has_root) : rest_(rest), keep_leading_dot_(!has_root) {}

    // The next component; false at the end.
    bool next(std::string_view& component) {
        while (!rest_.empty()) {
            const bool first = !started_;
            started_ = true;
            component = take_component(rest_);
            if (component.empty()) continue;
            if (component == "." && !(first && keep_leading_dot_)) continue;
            return true;
        }
        return false;
    }

private:
    std::string_view rest_;
    bool keep_leading_dot_;
    bool started_ = false;
};

}  // namespace

bool same_windows_root(std::string_view a, std::string_view b) {
    if (a == b) return true;
    const WindowsPath pa = parse_windows_path(a);
    const WindowsPath pb = parse_windows_path(b);
    if (!same_prefix(pa, pb) || pa.has_root != pb.has_root) return false;
    Components ca(pa.rest, pa.has_root);
    Components cb(pb.rest, pb.has_root);
    std::string_view xa;
    std::string_view xb;
    for (;;) {
        const bool more_a = ca.next(xa);
        const bool more_b = cb.next(xb);
        if (more_a != more_b) return false;
        if (!more_a) return true;
        if (xa != xb) return false;
    }
}

bool compare_roots(std::string_view a, std::string_view b) {
#ifdef _WIN32
    return same_windows_root(a, b);
#else
    // The platform's own path splitting is the POSIX rule.
    return platform::same_path(a, b);
#endif
}

}  // namespace sorvel::editors
