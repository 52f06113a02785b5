// Listing the entries of a folder, with each entry's kind as the listing reports it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/files.hpp"

namespace sorvel::platform {

// The kind of an entry judged from the listing itself, never following links: a symbolic link
// (and on Windows a junction) is a `link` whatever it points to, so a link to a folder is not a
// `folder`.
enum class EntryKind : std::uint8_t { file, folder, link, other };

struct ListedEntry {
    std::string name;  // the entry's name alone, without the folder
    EntryKind kind = EntryKind::other;
};

// The entries of the folder, without "." and "..", in the order the system lists them. An entry
// whose kind cannot be learned is left out; a failure while reading the listing ends it with the
// entries read so far. Fails only when the folder cannot be opened for listing.
[[nodiscard]] OsResult<std::vector<ListedEntry>> list_folder(std::string_view path);

}  // namespace sorvel::platform
