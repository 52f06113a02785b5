// The body of the "Create your project" window, drawn from the application state.
#pragma once

#include <string_view>

#include "hub/hub_app.hpp"
#include "ui/context.hpp"

namespace sorvel::hub {

// The title of "Browse…"'s folder dialog in the create-project window.
inline constexpr std::string_view parent_folder_dialog_title = "Choose where to create the project";

// The body of the "Create your project" window; true when "Create and open" was clicked in this
// frame.
bool show_create_project_dialog(HubApp& app, ui::Context& context);
// Whether "Create and open" is enabled: a version is chosen and the trimmed name is not empty.
bool create_project_confirmable(const HubApp& app);

}  // namespace sorvel::hub
