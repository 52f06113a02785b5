// Creating a project from the create-project dialog.
#include "hub/project_creation.hpp"

#include "core/platform/files.hpp"
#include "core/text/unicode.hpp"

namespace sorvel::hub {

// Expects a trimmed name: "My game" passes, while "a:b" and "v1." do not.
bool is_folder_safe_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find_first_of("|<>\"/?\\*:") != std::string_view::npos) return false;
    return !name.ends_with(' ') && !name.ends_with('.');
}

void confirm_create_project(HubApp& app) {
    // A view into new_project_name, so that string must not change while the name is in use.
    const std::string_view name = text::trim_white_space(app.new_project_name);
    if (!is_folder_safe_name(name)) {
        app.status = unsafe_name_message;
        return;
    }
    const std::string folder = platform::join_path(app.new_project_folder, name);
    if (auto created = app.services.operations->create_project(folder, name); !created) {
        app.status = created.error();
        return;
    }
    // Closed as soon as the project exists, so errors from the later steps appear in the status
    // line with the dialog already gone.
    app.create_dialog_open = false;
    Outcome done = app.services.operations->write_project_pin(folder, app.new_project_version);
    if (done) done = app.services.operations->remember_project(app.library, folder, true);
    // Launching takes the first project of the list, and front() needs a list that is not empty.
    if (done && !app.library.projects.empty()) {
        done = app.services.operations->launch_editor(app.library, app.library.projects.front());
    }
    app.status = done ? std::string(project_created_message) : std::move(done.error());
}

}  // namespace sorvel::hub
