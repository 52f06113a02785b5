// Path operations shared by every platform, built on the platform's own split_path.
#include <algorithm>
#include <cstdint>

#include "core/platform/files.hpp"
#include "core/text/utf8.hpp"

namespace sorvel::platform {
namespace {

// Compares, takes apart, joins and renders paths as text. The comparisons and parent_path work on
// the prefix, root flag and components that split_path yields, while join_path and display_path go
// over the raw characters. quoted_path builds on display_path, whose result is for showing:
// malformed bytes are replaced in it, so it may no longer name the file.
bool same_components(const PathParts& a, const PathParts& b, std::size_t count) {
    return std::equal(a.components.begin(), a.components.begin() + count, b.components.begin());
}

}  // namespace

bool same_path(std::string_view a, std::string_view b) {
    if (a == b) return true;
    const PathParts pa = split_path(a);
    const PathParts pb = split_path(b);
    // The sizes are compared before the components because same_components checks no bounds of its
    // own.
    return same_prefix(pa.prefix, pb.prefix) && pa.has_root == pb.has_root &&
           pa.components.size() == pb.components.size() &&
           same_components(pa, pb, pa.components.size());
}

bool path_within(std::string_view path, std::string_view base) {
    const PathParts pp = split_path(path);
    const PathParts pb = split_path(base);
    // Whole components are compared, so "/a/bc" is not within "/a/b", while a path is within
    // itself.
    return same_prefix(pp.prefix, pb.prefix) && pp.has_root == pb.has_root &&
           pb.components.size() <= pp.components.size() &&
           same_components(pb, pp, pb.components.size());
}

std::optional<std::string> parent_path(std::string_view path) {
    const PathParts parts = split_path(path);
    // A bare root has no parent, but a single relative name such as "a" has one: the empty string.
    if (parts.components.empty()) return std::nullopt;
    std::string parent(parts.prefix);
    if (parts.has_root) parent.push_back(preferred_separator());
    for (std::size_t i = 0; i + 1 < parts.components.size(); ++i) {
        if (i > 0) parent.push_back(preferred_separator());
        parent += parts.components[i];
    }
    return parent;
}

std::string join_path(std::string_view base, std::string_view relative) {
    std::string joined(base);
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        const std::string_view component = relative.substr(start, end - start);
        // Empty pieces are skipped, so "a" joined with "/b//c/" gives a, b and c with single
        // separators; a leading slash does not restart at the root.
        if (!component.empty()) {
            if (!joined.empty() && !is_separator(joined.back())) {
                joined.push_back(preferred_separator());
            }
            joined += component;
        }
        start = end + 1;
    }
    return joined;
}

std::string display_path(std::string_view path) {
    std::string shown;
    shown.reserve(path.size());
    std::size_t i = 0;
    while (i < path.size()) {
        if (static_cast<std::uint8_t>(path[i]) < 0x80) {
            shown.push_back(path[i++]);
            continue;
        }
        const int length = text::utf8_sequence(
            reinterpret_cast<const unsigned char*>(path.data() + i), path.size() - i);
        if (length > 0) {
            shown.append(path.substr(i, static_cast<std::size_t>(length)));
            i += static_cast<std::size_t>(length);
        } else {
            shown += "\xEF\xBF\xBD";
            // A negative length counts the malformed bytes, which share one replacement character.
            i += static_cast<std::size_t>(-length);
        }
    }
    return shown;
}

std::string quoted_path(std::string_view path) {
    std::string quoted = "\"";
    for (const char c : display_path(path)) {
        if (c == '\\') quoted.push_back('\\');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

}  // namespace sorvel::platform
