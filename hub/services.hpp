// What the hub asks of the studio, the editor library and the delivery jobs, as one table of
// operations: the studio's own by default, stand-ins in tests.
#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/clock.hpp"
#include "editors/delivery/job.hpp"
#include "look/link_opener.hpp"
#include "studio/file_dialogs.hpp"
#include "studio/library.hpp"
#include "studio/native_file_dialogs.hpp"
#include "studio/preferences.hpp"

namespace sorvel::hub {

using Outcome = std::expected<void, std::string>;

struct HubServices {
    std::function<std::expected<studio::Library, std::string>()> load_library;
    std::function<void(studio::Library&, const studio::Preferences&)> discover_installations;
    std::function<Outcome(studio::Library&, std::string_view folder)> register_installation;
    // Creates the project folder from the starter with the title.
    std::function<Outcome(std::string_view folder, std::string_view title)> create_project;
    std::function<Outcome(std::string_view folder, std::string_view version)> write_project_pin;
    std::function<Outcome(studio::Library&, std::string_view folder, bool record_last_saved)>
        remember_project;
    std::function<Outcome(const studio::Library&, const studio::ProjectEntry&)> launch_editor;
    // Writes the library as it stands, without reading it first.
    std::function<Outcome(const studio::Library&)> save_library;
    // Shows a folder in the file manager (by default through `links`, which reports failures).
    std::function<void(std::string_view folder)> show_folder;
    std::function<std::expected<delivery::DeliveryTask, std::string>(
        const studio::Preferences&, std::optional<std::string> version)>
        start_delivery_job;
    // Where the live reload of the preferences takes "now" from.
    platform::MonotonicClock clock = platform::monotonic_now;
    // The native file dialogs: the settings window's theme files, the projects page's
    // "Add project", the create-project dialog's "Browse…" and the versions page's "Add editor
    // folder".
    std::shared_ptr<studio::FileDialogs> dialogs = std::make_shared<studio::NativeFileDialogs>();
    // Opens the hub's links in the user's web browser and folders in the file manager, and
    // reports the openings that failed.
    std::shared_ptr<studio_ui::LinkOpener> links = std::make_shared<studio_ui::BrowserLinkOpener>();
};

// The studio's own operations.
HubServices studio_services();

}  // namespace sorvel::hub
