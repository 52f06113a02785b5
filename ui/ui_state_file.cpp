// Where the framework keeps an application's persisted user-interface state.
#include "ui/ui_state_file.hpp"

#include "core/platform/files.hpp"
#include "core/platform/user_folders.hpp"

namespace sorvel::ui {

std::optional<std::string> ui_state_file(std::string_view app_name) {
    if (app_name.empty()) return std::nullopt;
    auto folder = platform::roaming_app_data_folder();
    if (!folder) return std::nullopt;
    return platform::join_path(platform::join_path(*folder, app_name), "ui-state.ini");
}

}  // namespace sorvel::ui
