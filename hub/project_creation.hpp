// Creating a project from the create-project dialog: the folder-safe name rule and the chain
// create, pin, remember, open.
#pragma once

#include <string_view>

#include "hub/hub_app.hpp"

namespace sorvel::hub {

inline constexpr std::string_view unsafe_name_message =
    "Choose a folder-safe project name without slashes or reserved characters";
inline constexpr std::string_view project_created_message =
    "Project created. Your editor is opening.";

// Whether a trimmed name can be a project folder's name on every system: not empty, none of
// | < > " / ? \ * :, not ending in a space or a dot, and not "." or "..".
bool is_folder_safe_name(std::string_view name);

// "Create and open" was clicked: checks the name, creates the project folder in the new-project
// folder, and then, each only after the one before succeeded, pins it to the new-project version,
// remembers it and opens it in its editor. The status line gets the outcome; the dialog closes
// once the project exists. Nothing is rolled back.
void confirm_create_project(HubApp& app);

}  // namespace sorvel::hub
