// The hub's pages and the create-project dialog, each drawn from the application state.
#pragma once

#include <string_view>

#include "hub/hub_app.hpp"
#include "ui/context.hpp"

namespace sorvel::hub {

void show_projects_page(HubApp& app, ui::Context& context);
void show_versions_page(HubApp& app, ui::Context& context);
void show_news_page(HubApp& app, ui::Context& context);
// Whether a news item's address gets a "Read more" link: it begins with "https://" exactly.
bool has_secure_address(std::string_view url);

// The title of "Browse…"'s folder dialog in the create-project window.
inline constexpr std::string_view parent_folder_dialog_title = "Choose where to create the project";

// The body of the "Create your project" window; true when "Create and open" was clicked in this
// frame.
bool show_create_project_dialog(HubApp& app, ui::Context& context);
// Whether "Create and open" is enabled: a version is chosen and the trimmed name is not empty.
bool create_project_confirmable(const HubApp& app);

}  // namespace sorvel::hub
