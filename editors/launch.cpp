// Starting the editor on a project.
#include "editors/launch.hpp"

#include "core/platform/files.hpp"
#include "core/platform/process.hpp"
#include "core/storage/project_folder.hpp"
#include "editors/installations.hpp"

namespace sorvel::editors {

std::expected<void, std::string> launch_editor(const studio::Library& library,
                                               const studio::ProjectEntry& entry) {
    if (!entry.editor_version) return std::unexpected(std::string(no_pin_message));
    // Points into the library's own list, which stays unchanged for the length of this call.
    const studio::Installation* installation =
        installation_of_version(library.installations, *entry.editor_version);
    if (!installation) {
        return std::unexpected(std::string(not_installed_message));
    }
    // Testing for the manifest instead of the folder means that a folder which still exists but
    // has lost its manifest is also reported as gone.
    if (!platform::is_file(platform::join_path(entry.root, storage::manifest_file))) {
        return std::unexpected(std::string(project_gone_message));
    }
    // The root is passed as one separate argument, not as part of a command line built here.
    const std::string arguments[] = {entry.root};
    const auto started = platform::start_detached(
        platform::join_path(installation->root, editor_program), arguments);
    if (!started) return std::unexpected(started.error().text);
    return {};
}

}  // namespace sorvel::editors
