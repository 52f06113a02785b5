// The studio library in the studio home: loading and saving it whole, and the list of recent
// projects (remembering, forgetting, the project last remembered with each editor version).
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "studio/library.hpp"

namespace sorvel::editors {

inline constexpr std::string_view library_file = "studio-library.json";
inline constexpr std::size_t recent_project_limit = 100;
// The hub's own version: the `last_saved` key of a project without a pin.
inline constexpr std::string_view hub_version = "0.2.0-preview.4";

// The library file's path in the studio home, resolved anew.
std::string library_path();

// The library in the studio home; the empty library when the file's status cannot be looked up
// (it does not exist). Errors: the read's message (naming the path, or the size limit), the
// reader's message with its line and column.
[[nodiscard]] std::expected<studio::Library, std::string> load_library();

// Writes the whole library (indented) over the file atomically, keeping the previous file as
// ".bak". A path that is not valid UTF-8 fails with "path contains invalid UTF-8 characters"
// and leaves the file untouched.
[[nodiscard]] std::expected<void, std::string> save_library(const studio::Library& library);

// Opens the project in `folder`, reads its pin, reloads the library (a failed reload is silent
// and keeps `library`), puts the project at the front of the recent list (at most one entry per
// root, at most 100 entries), with `record_last_saved` stores its root under its pinned version
// (or the hub's version), and saves. A failed open or pin read changes nothing; a failed save
// keeps the changes in `library`.
[[nodiscard]] std::expected<void, std::string> remember_project(studio::Library& library,
                                                                std::string_view folder,
                                                                bool record_last_saved);

// Removes every recent project whose root is `root` by compare_roots, keeping the order of the
// others.
void remove_projects_at_root(studio::Library& library, std::string_view root);

}  // namespace sorvel::editors
