// The interrupted-save journal that the editor leaves in a project folder, and its checksum.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "core/model/project.hpp"

namespace sorvel::storage {

// What a usable journal holds for the open to take over.
struct RecoveredSave {
    model::Project project;
    std::string source;
    bool operator==(const RecoveredSave&) const = default;
};

// Looks for `.sorvel/pending-save.json` in the canonical project folder `root` and checks it
// against the manifest's project id. Gives none when there is no journal, the journal's project
// and story text when every check passes, and otherwise the message of the first failed check.
// The journal is only read: never changed, moved or removed.
[[nodiscard]] std::expected<std::optional<RecoveredSave>, std::string> recover_pending_save(
    std::string_view root, std::string_view manifest_id);

// The journal checksum of a project and its story text: the SHA-256 digest, in 64 lower-case
// hexadecimal digits, of the compact JSON array of the two, "[<compact project>,<source as a
// JSON string>]".
[[nodiscard]] std::expected<std::string, std::string> compute_pending_save_checksum(
    const model::Project& project, std::string_view source);

}  // namespace sorvel::storage
