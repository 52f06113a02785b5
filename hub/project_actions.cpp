// The projects page's search rule, card texts and actions.
#include "hub/project_actions.hpp"

#include <algorithm>

#include "core/platform/files.hpp"
#include "core/text/lower_case.hpp"
#include "editors/installations.hpp"
#include "editors/library_store.hpp"

namespace sorvel::hub {

namespace {

// Replaces the previous status either way, with the success text or with the outcome's error.
void set_status(HubApp& app, const Outcome& outcome, std::string_view success) {
    app.status = outcome ? std::string(success) : outcome.error();
}

}  // namespace

std::string search_key(std::string_view text) {
    std::string key = text::to_lower_case(text);
    // ς is the two bytes CF 82 and σ is CF 83; CF begins a sequence, so the pair is always ς.
    for (std::size_t at = key.find("\u03c2"); at != std::string::npos;
         at = key.find("\u03c2", at + 2)) {
        // Only the second byte changes, so the length stays the same and the search can resume two
        // bytes on, at the next character.
        key[at + 1] = '\x83';
    }
    return key;
}

// The search text is not lowered here, so callers pass it through search_key first. Title and
// folder are joined before the search, so one text can span both: "moon /h" finds the title "Moon"
// in a folder displayed as "/home/a".
bool project_matches(const studio::ProjectEntry& entry, std::string_view search) {
    if (search.empty()) return true;
    std::string joined = entry.title;
    joined += ' ';
    joined += platform::display_path(entry.root);
    return search_key(joined).find(search) != std::string::npos;
}

std::string version_line(const studio::ProjectEntry& entry) {
    return "EDITOR  " + entry.editor_version.value_or("Choose a version");
}

bool can_open_project(const studio::Library& library, const studio::ProjectEntry& entry) {
    // The pin is tested first, as an entry without one has nothing to dereference.
    return entry.editor_version &&
           editors::installation_of_version(library.installations, *entry.editor_version);
}

void add_project(HubApp& app) {
    if (app.review_mode) return;
    const auto chosen = app.services.dialogs->open_file(
        studio::FileFilter{"Sorvel project", {"json"}}, add_project_dialog_title);
    if (!chosen) {
        app.status = chosen.error();
        return;
    }
    // A cancelled dialog leaves the previous status text in place.
    if (!*chosen) return;
    // The library remembers the folder that holds the chosen file, not the file itself.
    const auto folder = platform::parent_path(**chosen);
    if (!folder || folder->empty()) return;
    set_status(app, app.services.operations->remember_project(app.library, *folder, false),
               project_added_message);
}

void open_project_in_editor(HubApp& app, const studio::ProjectEntry& entry) {
    if (app.review_mode) return;
    set_status(app, app.services.operations->launch_editor(app.library, entry),
               editor_launched_message);
}

bool use_editor_version(HubApp& app, const studio::ProjectEntry& entry, std::string_view version) {
    if (app.review_mode) return false;
    Outcome done = app.services.operations->write_project_pin(entry.root, version);
    // A failed pin skips this step and keeps its own error for the status. If remembering fails
    // instead, the new pin stays written.
    if (done) done = app.services.operations->remember_project(app.library, entry.root, false);
    set_status(app, done, version_updated_message);
    // True even when a step failed: the menu closes and the status line shows the error.
    return true;
}

bool remove_from_list(HubApp& app, const studio::ProjectEntry& entry) {
    if (app.review_mode) return false;
    // A copy: the entry may be one of the list's own, which the removal moves.
    const std::string root = entry.root;
    // The list in memory changes before the save, so after a failed save the entry is still gone
    // from the page and the status shows why.
    editors::remove_projects_at_root(app.library, root);
    set_status(app, app.services.operations->save_library(app.library), removed_message);
    return true;
}

void show_project_folder(HubApp& app, const studio::ProjectEntry& entry) {
    app.services.links->show_folder(entry.root);
}

}  // namespace sorvel::hub
