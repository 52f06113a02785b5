// The hub's application state.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "core/platform/clock.hpp"
#include "editors/delivery/job.hpp"
#include "editors/library_store.hpp"
#include "hub/services.hpp"
#include "kit/settings_window.hpp"
#include "studio/catalog.hpp"
#include "studio/library.hpp"
#include "studio/preferences.hpp"
#include "studio/preferences_store.hpp"

namespace sorvel::hub {

// The page shown in the central panel.
enum class HubPage : std::uint8_t { Projects = 0, EditorVersions = 1, WhatsNew = 2 };

using editors::hub_version;  // "0.2.0-preview.4"
inline constexpr std::string_view review_switch = "--hub-review";
inline constexpr std::string_view default_project_name = "My visual novel";

// The hub's state: owned by the application object, touched only on the window's thread.
struct HubApp {
    std::optional<delivery::DeliveryTask> task;  // the running delivery job, at most one
    studio::Preferences preferences;             // the preferences in use
    studio::Library library;                     // as last read or written
    studio_ui::SettingsWindowState settings_window;
    std::string project_search;  // search text of the projects page
    std::string status;          // the status line; empty means none
    std::string new_project_name{default_project_name};
    std::string new_project_folder;           // where new projects are created
    std::string new_project_version;          // editor version for new projects; empty means none
    std::optional<studio::Catalog> catalog;   // the release catalogue last received
    std::optional<std::string> capture_path;  // target of the one-shot window capture
    studio::SettingsWatch settings_watch;     // stamp of the preferences file
    std::chrono::steady_clock::time_point started_at{};  // when the state was built
    HubPage page = HubPage::Projects;
    bool create_dialog_open = false;
    bool screenshot_requested = false;  // the capture's screenshot has been asked for
    bool review_mode = false;           // the command line holds --hub-review
    bool was_focused = false;           // the window had focus in the previous frame

    HubServices services;  // the operations the hub calls outside itself
};

}  // namespace sorvel::hub
