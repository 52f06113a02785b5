// The hub's operations bound to the studio, the editor library and the delivery jobs.
#include "hub/services.hpp"

#include "core/storage/starter.hpp"
#include "editors/installations.hpp"
#include "editors/launch.hpp"
#include "editors/library_store.hpp"
#include "editors/pins.hpp"

namespace sorvel::hub {

// Passes the hub's operations on to the free functions of the editor library, the starter storage
// and the delivery jobs. The class keeps no state of its own: the library and the preferences come
// in by reference from the caller on each call. Errors travel back as text in the returned value,
// and discovery alone has no result to report.
std::expected<studio::Library, std::string> StudioOperations::load_library() {
    return editors::load_library();
}

void StudioOperations::discover_installations(studio::Library& library,
                                              const studio::Preferences& preferences) {
    editors::discover_installations(library, preferences);
}

Outcome StudioOperations::register_installation(studio::Library& library, std::string_view folder) {
    return editors::register_installation(library, folder);
}

Outcome StudioOperations::create_project(std::string_view folder, std::string_view title) {
    // The starter returns a value on success that the hub's Outcome has no place for, so only the
    // error text is carried over and success becomes an empty result.
    auto created = storage::create_project_from_starter(folder, title);
    if (!created) return std::unexpected(std::move(created.error()));
    return {};
}

Outcome StudioOperations::write_project_pin(std::string_view folder, std::string_view version) {
    return editors::write_project_pin(folder, version);
}

Outcome StudioOperations::remember_project(studio::Library& library, std::string_view folder,
                                           bool record_last_saved) {
    return editors::remember_project(library, folder, record_last_saved);
}

Outcome StudioOperations::launch_editor(const studio::Library& library,
                                        const studio::ProjectEntry& project) {
    return editors::launch_editor(library, project);
}

Outcome StudioOperations::save_library(const studio::Library& library) {
    return editors::save_library(library);
}

std::expected<delivery::DeliveryTask, std::string> StudioOperations::start_delivery_job(
    const studio::Preferences& preferences, std::optional<std::string> version) {
    // An empty optional is passed on as it is, so the choice between having a version and having
    // none is left to the job.
    return delivery::start_delivery_job(preferences, std::move(version));
}

HubServices studio_services() {
    // The default member initialisers do the work here: each call makes new operations, dialogs
    // and link opener objects, so two calls share none of them.
    return HubServices{};
}

}  // namespace sorvel::hub
