// The archive entry rules.
#include "worker/entry_rules.hpp"

#include <algorithm>

#include "core/text/ignore_case.hpp"
#include "editors/delivery/script_messages.hpp"

namespace sorvel::worker {

namespace {

// Calls `each` with every `/`-separated segment of the name, empty ones included.
template <class Each>
void for_each_segment(std::string_view name, Each&& each) {
    std::size_t start = 0;
    for (;;) {
        // "a//b" gives "a", "" and "b"; an empty name still gives one empty segment.
        const std::size_t end = name.find('/', start);
        each(name.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return;
        start = end + 1;
    }
}

}  // namespace

std::string entry_name(std::string_view stored_name) {
    std::string name(stored_name);
    // Segments are split at `/` alone, so this must come before the checks: `a\..\b` becomes
    // "a/../b", whose ".." segment is then refused.
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

bool is_unsafe_name(std::string_view name) {
    if (name.starts_with('/') || name.find(':') != std::string_view::npos) return true;
    bool unsafe = false;
    for_each_segment(name, [&](std::string_view segment) {
        // The empty test comes first because back() on an empty view is undefined.
        if (!segment.empty() && (segment.back() == '.' || segment.back() == ' ')) unsafe = true;
    });
    return unsafe;
}

bool is_link(std::uint32_t external_attributes) {
    // The shift binds before the mask: mode 0xA1FF gives 0xA000, a link, while 0x81A4 gives
    // 0x8000.
    return (external_attributes >> 16 & 0xF000) == 0xA000;
}

std::string relative_destination(std::string_view name) {
    std::string relative;
    for_each_segment(name, [&](std::string_view segment) {
        if (segment.empty()) return;
        if (!relative.empty()) relative += '/';
        relative += segment;
    });
    return relative;
}

std::optional<std::string_view> EntryRules::check(std::string_view name,
                                                  std::uint32_t external_attributes,
                                                  std::uint64_t declared_size) {
    // The key is inserted last, so only a safe name that is no link is remembered; a failed insert
    // means a repeat.
    if (is_unsafe_name(name) || is_link(external_attributes) ||
        !seen_.insert(text::ordinal_ignore_case_key(name)).second) {
        return delivery::script_message::unsafe_entry;
    }
    // Each size is capped at one byte over the limit, so a huge declared size cannot wrap the sum
    // yet still exceeds the limit by itself. A total of exactly max_expanded_bytes passes.
    declared_total_ += std::min(declared_size, max_expanded_bytes + 1);
    if (declared_total_ > max_expanded_bytes) return delivery::script_message::expanded_too_large;
    // With a leading `/` already refused, only an empty name gets this far with no destination.
    if (relative_destination(name).empty()) return delivery::script_message::entry_escapes;
    return std::nullopt;
}

}  // namespace sorvel::worker
