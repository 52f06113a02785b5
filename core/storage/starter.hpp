// The built-in starter project and the creation of new projects from it.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "core/storage/project_folder.hpp"

namespace sorvel::data {
// The starter's manifest and story script, compiled in from data/starter/.
std::string_view starter_manifest();
std::string_view starter_story();
}  // namespace sorvel::data

namespace sorvel::storage {

// "game-<time>-<counter>": the nanoseconds since 1970-01-01 00:00:00 UTC and the creation counter,
// both in lower-case hexadecimal without leading zeros.
std::string make_project_id(std::uint64_t unix_nanoseconds, std::uint64_t counter);

// A fresh project id from the system time (0 before 1970) and the next value of the process-wide
// creation counter, which starts at 0 and is taken atomically, so no two ids of one run are
// equal.
std::string new_project_id();

// Creates the project folder `destination`, which must not exist yet, from the starter under a
// new id and the trimmed `title` (the starter's title when that is blank), then opens it. The
// folder is built in a temporary folder beside it and appears with one rename that never
// replaces an existing entry; on every failure before that nothing but missing parent folders
// is left on disk.
[[nodiscard]] std::expected<OpenedProject, std::string> create_project_from_starter(
    std::string_view destination, std::string_view title);

}  // namespace sorvel::storage
