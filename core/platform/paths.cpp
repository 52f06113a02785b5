// Path operations shared by every platform, built on the platform's own split_path.
#include <algorithm>
#include <cstdint>

#include "core/platform/files.hpp"

namespace sorvel::platform {
namespace {

bool same_components(const PathParts& a, const PathParts& b, std::size_t count) {
    return std::equal(a.components.begin(), a.components.begin() + count, b.components.begin());
}

// Length of the well-formed UTF-8 sequence at the start of `text` (whose first byte is 0x80 or
// above), or the negated length of its maximal ill-formed prefix.
int utf8_sequence(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const unsigned lead = byte(0);
    int length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return -1;
    }
    for (int k = 1; k < length; ++k) {
        if (static_cast<std::size_t>(k) >= text.size()) return -k;
        const unsigned next = byte(static_cast<std::size_t>(k));
        const bool fits = k == 1 ? (next >= low && next <= high) : (next >= 0x80 && next <= 0xBF);
        if (!fits) return -k;
    }
    return length;
}

}  // namespace

bool same_path(std::string_view a, std::string_view b) {
    if (a == b) return true;
    const PathParts pa = split_path(a);
    const PathParts pb = split_path(b);
    return same_prefix(pa.prefix, pb.prefix) && pa.has_root == pb.has_root &&
           pa.components.size() == pb.components.size() &&
           same_components(pa, pb, pa.components.size());
}

bool path_within(std::string_view path, std::string_view base) {
    const PathParts pp = split_path(path);
    const PathParts pb = split_path(base);
    return same_prefix(pp.prefix, pb.prefix) && pp.has_root == pb.has_root &&
           pb.components.size() <= pp.components.size() &&
           same_components(pb, pp, pb.components.size());
}

std::optional<std::string> parent_path(std::string_view path) {
    const PathParts parts = split_path(path);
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
        const int length = utf8_sequence(path.substr(i));
        if (length > 0) {
            shown.append(path.substr(i, static_cast<std::size_t>(length)));
            i += static_cast<std::size_t>(length);
        } else {
            shown += "\xEF\xBF\xBD";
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
