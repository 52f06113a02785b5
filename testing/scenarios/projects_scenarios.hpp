// The projects page's review scenarios: libraries with chosen cards, a search, the "More" menu
// open, a first card whose title and folder are longer than its row, and the create window with
// and without installations.
#pragma once

#include <string_view>

#include "hub/hub_app.hpp"

namespace sorvel::hub::fixtures {

inline constexpr std::string_view projects_scenario_names[] = {
    "projects-empty",        "projects-cards", "projects-search",
    "projects-search-sigma", "projects-menu",  "projects-menu-last",
    "projects-long",         "create-none",    "create-two"};

// Sets the scenario's state; false when the scenario is not one of these.
bool set_projects_scenario(HubApp& app, std::string_view scenario);

// Called before each frame's update (counted from 1): for "projects-menu" and
// "projects-menu-last", opens the first or the last card's "More" menu from the second frame on,
// once the page's windows exist.
// Acts before the scenario's frame `frame` (counted from 1); true when it opened a popup.
bool before_projects_frame(std::string_view scenario, int frame);

}  // namespace sorvel::hub::fixtures
