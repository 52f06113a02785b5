// Unpacking a checked package into its staging folder.
#pragma once

#include <expected>
#include <string>

#include "core/platform/held_folder.hpp"

namespace sorvel::worker {

// Opens the ZIP archive at `package` and unpacks its entries in archive order into `staging`
// (an existing, empty folder, written through its handle), each after EntryRules has passed it.
// A name ending in `/` makes that folder; any other entry makes its parent folders and a new
// file. Nothing is followed or replaced: folders are entered without following links and files
// are created exclusively with mode 0644, or 0755 when the entry's Unix mode grants its owner
// execution. An entry that yields more or fewer bytes than it declares, or fails its CRC, fails
// the unpacking. On failure what was unpacked so far stays in the staging folder.
[[nodiscard]] std::expected<void, std::string> unpack_package(const std::string& package,
                                                              const platform::HeldFolder& staging);

// The failure of an entry whose content disagrees with its header.
inline constexpr std::string_view damaged_entry = "Archive entry is damaged: ";

}  // namespace sorvel::worker
