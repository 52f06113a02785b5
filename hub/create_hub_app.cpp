// Building the hub's state once the window exists, and releasing it at exit.
#include "hub/create_hub_app.hpp"

#include "hub/command_line.hpp"
#include "kit/fonts.hpp"
#include "kit/theme_application.hpp"
#include "kit/window_file_dialogs.hpp"

namespace sorvel::hub {

HubApp create_hub_app(ui::Context& context, std::span<const std::string> arguments,
                      HubServices services) {
    HubApp app;
    app.services = std::move(services);
    // The dialogs belong to the hub's window.
    app.services.dialogs =
        std::make_shared<studio_ui::WindowFileDialogs>(context, std::move(app.services.dialogs));
    studio_ui::install_ui_fonts(context);

    // Preferences that cannot be read or fail a rule give the defaults, silently; the file stays.
    auto loaded = studio::load_preferences();
    app.preferences = loaded ? std::move(*loaded) : studio::make_default_preferences();
    studio_ui::apply_preferences_to_interface(context, app.preferences);

    app.review_mode = has_review_switch(arguments);
    auto library = app.services.operations->load_library();
    if (library) app.library = std::move(*library);
    if (!app.review_mode)
        app.services.operations->discover_installations(app.library, app.preferences);

    app.new_project_folder = app.preferences.projects_root;
    if (!app.library.installations.empty()) {
        app.new_project_version = app.library.installations.back().version;
    }
    if (!app.review_mode && app.preferences.check_updates) {
        // A job that cannot start leaves no job and no message.
        auto job = app.services.operations->start_delivery_job(app.preferences, std::nullopt);
        if (job) app.task.emplace(std::move(*job));
    }
    app.settings_watch = studio::start_settings_watch(app.services.clock);
    app.capture_path = find_capture_path(arguments);
    app.started_at = context.now();
    return app;
}

void close_hub_app(HubApp& app) {
    studio_ui::close_settings_window(app.settings_window, app.preferences, !app.review_mode);
}

void drop_hub_app(HubApp& app) {
    if (app.task) {
        delivery::drop_delivery_task(std::move(*app.task));
        app.task.reset();
    }
}

}  // namespace sorvel::hub
