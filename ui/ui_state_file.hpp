// Where the framework keeps an application's persisted user-interface state.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sorvel::ui {

// "<roaming application-data folder>/<app name>/ui-state.ini"; none when the user's folder
// cannot be found or the name is empty.
std::optional<std::string> ui_state_file(std::string_view app_name);

}  // namespace sorvel::ui
