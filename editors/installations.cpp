// Registering and discovering editor installations.
#include "editors/installations.hpp"

#include <algorithm>

#include "core/platform/files.hpp"
#include "core/platform/listing.hpp"
#include "core/platform/program.hpp"
#include "core/storage/file_io.hpp"
#include "editors/library_store.hpp"
#include "editors/pins.hpp"
#include "editors/roots.hpp"
#include "editors/version_rule.hpp"

namespace sorvel::editors {
namespace {

// The version record is not among the programs looked for here, because the caller has already
// read it from the same root.
bool is_complete(const studio::EditorVersion& record, std::string_view root) {
    if (!is_valid_editor_version(record)) return false;
    for (const std::string_view program : installation_programs) {
        if (!platform::is_file(platform::join_path(root, program))) return false;
    }
    return true;
}

// Looking for the record first skips ordinary folders cheaply, before anything is parsed or the
// library is reloaded.
void register_if_described(studio::Library& library, const std::string& candidate) {
    if (platform::is_file(platform::join_path(candidate, version_record_file))) {
        // Discovery ignores every failure: a candidate that cannot be registered is skipped.
        (void)register_installation(library, candidate);
    }
}

}  // namespace

// The folder, record and programs are all checked before the library is touched, so a failure in
// any of them leaves the caller's library as it was.
std::expected<void, std::string> register_installation(studio::Library& library,
                                                       std::string_view folder) {
    // From here on the canonical path is used for reading, comparing and storing, not the caller's
    // spelling.
    const auto root = platform::canonical(folder);
    if (!root) return std::unexpected(root.error().text);
    auto bytes = storage::read_file_limited(platform::join_path(*root, version_record_file),
                                            storage::editor_version_limit);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    auto record = studio::parse_editor_version_json(*bytes);
    if (!record) return std::unexpected(std::move(record.error()));
    if (!is_complete(*record, *root)) {
        return std::unexpected(std::string(incomplete_installation_message));
    }
    // Starting from the file's current content keeps the save below from dropping entries written
    // since the caller loaded its copy. The caller's library is replaced even when the
    // installation turns out to be listed already. A missing library file loads as an empty
    // library, which counts as a successful reload.
    if (auto reloaded = load_library()) library = std::move(*reloaded);
    if (find_installation(library.installations, record->version, *root, record->channel)) {
        return {};
    }
    // The search above also compares root and channel, but removal goes by version alone. If 1.4.0
    // is listed with channel "beta" and the same version is registered with channel "stable", the
    // beta entry goes and one entry for 1.4.0 remains.
    remove_installations_with_version(library.installations, record->version);
    library.installations.push_back(
        studio::Installation{record->version, *root, std::move(record->channel)});
    return save_library(library);
}

// Order matters when two places hold the same version: each registration replaces the one before,
// so a copy under the install root wins over one beside the running program.
void discover_installations(studio::Library& library, const studio::Preferences& preferences) {
    if (const auto program = platform::current_program_path()) {
        if (const auto own_folder = platform::parent_path(*program)) {
            register_if_described(library, *own_folder);
            register_if_described(library, platform::join_path(*own_folder, editor_subfolder));
        }
    }
    // An install root that cannot be listed ends the scan, but what was registered above stays.
    const auto entries = platform::list_folder(preferences.install_root);
    if (!entries) return;
    for (const platform::ListedEntry& entry : *entries) {
        // Staging folders of the delivery script begin with "."; links are never followed.
        if (entry.name.starts_with('.') || entry.kind != platform::EntryKind::folder) continue;
        register_if_described(library, platform::join_path(preferences.install_root, entry.name));
    }
}

// The pointer refers into the given vector, so it must not be used after the vector is changed or
// destroyed.
const studio::Installation* installation_of_version(
    const std::vector<studio::Installation>& installations, std::string_view version) {
    const auto found = std::ranges::find(installations, version, &studio::Installation::version);
    return found == installations.end() ? nullptr : &*found;
}

// The plain text comparisons come first, so roots are compared only for entries whose version and
// channel already match.
bool find_installation(const std::vector<studio::Installation>& installations,
                       std::string_view version, std::string_view root, std::string_view channel) {
    return std::ranges::any_of(installations, [&](const studio::Installation& installation) {
        return installation.version == version && installation.channel == channel &&
               compare_roots(installation.root, root);
    });
}

void remove_installations_with_version(std::vector<studio::Installation>& installations,
                                       std::string_view version) {
    std::erase_if(installations, [&](const studio::Installation& installation) {
        return installation.version == version;
    });
}

}  // namespace sorvel::editors
