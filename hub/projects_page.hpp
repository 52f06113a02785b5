// The projects page, drawn from the application state (its rules and actions are in
// project_actions.hpp).
#pragma once

#include "hub/hub_app.hpp"
#include "ui/context.hpp"

namespace sorvel::hub {

void show_projects_page(HubApp& app, ui::Context& context);

}  // namespace sorvel::hub
