// Loading, saving and the recent-project list of the studio library.
#include "editors/library_store.hpp"

#include <algorithm>

#include "core/platform/files.hpp"
#include "core/storage/file_io.hpp"
#include "core/storage/project_folder.hpp"
#include "editors/pins.hpp"
#include "editors/roots.hpp"
#include "studio/studio_home.hpp"

namespace sorvel::editors {

std::string library_path() {
    return platform::join_path(studio::resolve_studio_home(), library_file);
}

// No metadata for the path means no library yet, and gives an empty one as a success. A file that
// exists but cannot be read or parsed is an error, so callers that reload can tell the two apart
// and keep their own copy.
std::expected<studio::Library, std::string> load_library() {
    const std::string path = library_path();
    if (!platform::metadata(path)) return studio::Library{};
    auto bytes = storage::read_file_limited(path, storage::studio_library_limit);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    return studio::parse_library_json(*bytes);
}

std::expected<void, std::string> save_library(const studio::Library& library) {
    const std::string path = library_path();
    // The text is produced in full before the file is touched, so a library that cannot be written
    // out leaves the stored one alone.
    auto bytes = studio::write_library_pretty(library);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    return storage::write_file_atomically(path, *bytes, true);
}

// The project and its pin are read before the reload, so a failure there changes nothing. After a
// failed save the new entry remains in the caller's library.
std::expected<void, std::string> remember_project(studio::Library& library, std::string_view folder,
                                                  bool record_last_saved) {
    auto opened = storage::open_project(folder);
    if (!opened) return std::unexpected(std::move(opened.error()));
    auto pin = read_project_pin(opened->root);
    if (!pin) return std::unexpected(std::move(pin.error()));
    if (auto reloaded = load_library()) library = std::move(*reloaded);

    // Removing before inserting keeps one entry per root and moves a project that was already
    // listed to the front.
    remove_projects_at_root(library, opened->root);
    library.projects.insert(library.projects.begin(),
                            studio::ProjectEntry{opened->root, opened->project.title, *pin});
    // With a full list, a new project makes it one too long and the last entry is dropped.
    if (library.projects.size() > recent_project_limit) {
        library.projects.resize(recent_project_limit);
    }
    if (record_last_saved) {
        // Keeps one root per version, the latest replacing the earlier. A project without a pin is
        // filed under the hub's own version.
        library.last_saved.insert_or_assign(pin->value_or(std::string(hub_version)), opened->root);
    }
    return save_library(library);
}

void remove_projects_at_root(studio::Library& library, std::string_view root) {
    std::erase_if(library.projects, [&](const studio::ProjectEntry& entry) {
        return compare_roots(entry.root, root);
    });
}

}  // namespace sorvel::editors
