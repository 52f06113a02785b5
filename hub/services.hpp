// What the hub asks of the studio, the editor library, the delivery jobs and the desktop: the
// studio's own by default, stand-ins in tests.
#pragma once

#include <expected>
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

// The calls the hub makes into the studio, the editor library and the delivery jobs; the
// editors' own functions by default (StudioOperations), stand-ins in tests.
class HubOperations {
public:
    virtual ~HubOperations() = default;
    [[nodiscard]] virtual std::expected<studio::Library, std::string> load_library() = 0;
    virtual void discover_installations(studio::Library& library,
                                        const studio::Preferences& preferences) = 0;
    [[nodiscard]] virtual Outcome register_installation(studio::Library& library,
                                                        std::string_view folder) = 0;
    // Creates the project folder from the starter with the title.
    [[nodiscard]] virtual Outcome create_project(std::string_view folder,
                                                 std::string_view title) = 0;
    [[nodiscard]] virtual Outcome write_project_pin(std::string_view folder,
                                                    std::string_view version) = 0;
    [[nodiscard]] virtual Outcome remember_project(studio::Library& library,
                                                   std::string_view folder,
                                                   bool record_last_saved) = 0;
    [[nodiscard]] virtual Outcome launch_editor(const studio::Library& library,
                                                const studio::ProjectEntry& project) = 0;
    // Writes the library as it stands, without reading it first.
    [[nodiscard]] virtual Outcome save_library(const studio::Library& library) = 0;
    [[nodiscard]] virtual std::expected<delivery::DeliveryTask, std::string> start_delivery_job(
        const studio::Preferences& preferences, std::optional<std::string> version) = 0;
};

// The editors' and the starter's functions, as the hub's operations.
class StudioOperations : public HubOperations {
public:
    [[nodiscard]] std::expected<studio::Library, std::string> load_library() override;
    void discover_installations(studio::Library& library,
                                const studio::Preferences& preferences) override;
    [[nodiscard]] Outcome register_installation(studio::Library& library,
                                                std::string_view folder) override;
    [[nodiscard]] Outcome create_project(std::string_view folder, std::string_view title) override;
    [[nodiscard]] Outcome write_project_pin(std::string_view folder,
                                            std::string_view version) override;
    [[nodiscard]] Outcome remember_project(studio::Library& library, std::string_view folder,
                                           bool record_last_saved) override;
    [[nodiscard]] Outcome launch_editor(const studio::Library& library,
                                        const studio::ProjectEntry& project) override;
    [[nodiscard]] Outcome save_library(const studio::Library& library) override;
    [[nodiscard]] std::expected<delivery::DeliveryTask, std::string> start_delivery_job(
        const studio::Preferences& preferences, std::optional<std::string> version) override;
};

// What the hub asks of the world outside it. Each part that tests replace is an object behind
// an interface, as the file dialogs and the link opener (objects with state and several calls,
// shared with the studio's windows) already were; the clock is the platform's clock type, which
// the studio's code takes.
struct HubServices {
    std::shared_ptr<HubOperations> operations = std::make_shared<StudioOperations>();
    // Where the live reload of the preferences takes "now" from.
    platform::MonotonicClock clock = platform::monotonic_now;
    // The native file dialogs: the settings window's theme files, the projects page's
    // "Add project", the create-project dialog's "Browse…" and the versions page's "Add editor
    // folder".
    std::shared_ptr<studio::FileDialogs> dialogs = std::make_shared<studio::NativeFileDialogs>();
    // Opens the hub's links in the user's web browser and folders (a project's folder) in the
    // file manager, and reports the openings that failed.
    std::shared_ptr<studio_ui::LinkOpener> links = std::make_shared<studio_ui::BrowserLinkOpener>();
};

// The studio's own operations.
HubServices studio_services();

}  // namespace sorvel::hub
