// The hub's operations bound to the studio, the editor library and the delivery jobs.
#include "hub/services.hpp"

#include "core/storage/starter.hpp"
#include "editors/installations.hpp"
#include "editors/launch.hpp"
#include "editors/library_store.hpp"
#include "editors/pins.hpp"

namespace sorvel::hub {

HubServices studio_services() {
    HubServices services;
    services.load_library = [] { return editors::load_library(); };
    services.discover_installations = editors::discover_installations;
    services.register_installation = editors::register_installation;
    services.create_project = [](std::string_view folder, std::string_view title) -> Outcome {
        auto created = storage::create_project_from_starter(folder, title);
        if (!created) return std::unexpected(std::move(created.error()));
        return {};
    };
    services.write_project_pin = editors::write_project_pin;
    services.remember_project = editors::remember_project;
    services.launch_editor = editors::launch_editor;
    services.save_library = editors::save_library;
    services.show_folder = [links = services.links](std::string_view folder) {
        links->show_folder(folder);
    };
    services.start_delivery_job = delivery::start_delivery_job;
    return services;
}

}  // namespace sorvel::hub
