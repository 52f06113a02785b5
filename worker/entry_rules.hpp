// The rules every archive entry passes, in archive order, before it is unpacked: a safe name,
// no link, no name repeated in another letter case (as the script's .NET comparison sees case), a
// bounded declared total and a destination inside the staging folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace sorvel::worker {

inline constexpr std::uint64_t max_archive_entries = 10'000;
inline constexpr std::uint64_t max_expanded_bytes = 4'294'967'296;

// The entry's name as the rules read it: every `\` turned into `/`.
std::string entry_name(std::string_view stored_name);

// An unsafe name: one that begins with `/`, holds `:`, or has a segment that ends with a dot or
// a space (the `.` and `..` segments among them).
bool is_unsafe_name(std::string_view name);

// A symbolic link, judged from the Unix mode in the upper 16 bits of the external attributes
// whatever system made the archive.
bool is_link(std::uint32_t external_attributes);

// The name within the staging folder once empty segments are dropped; empty when the name would
// land on the staging folder itself rather than inside it.
std::string relative_destination(std::string_view name);

// The running judgement of one archive's entries.
class EntryRules {
public:
    // Judges the next entry (its name already through entry_name): none when it may be
    // unpacked, otherwise the failure message.
    [[nodiscard]] std::optional<std::string_view> check(std::string_view name,
                                                        std::uint32_t external_attributes,
                                                        std::uint64_t declared_size);

private:
    std::unordered_set<std::string> seen_;  // earlier names as ordinal_ignore_case_key gives them
    std::uint64_t declared_total_ = 0;
};

}  // namespace sorvel::worker
