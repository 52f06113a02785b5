// Where the framework keeps an application's persisted user-interface state.
#include "ui/ui_state_file.hpp"

#include <cstdlib>

#include "core/platform/files.hpp"

namespace sorvel::ui {

namespace {

// The user's roaming application-data folder: %APPDATA% on Windows, the XDG config home
// elsewhere ($XDG_CONFIG_HOME when absolute, else $HOME/.config).
std::optional<std::string> roaming_app_data_folder() {
    auto variable = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (!value || !*value) return std::nullopt;
        return std::string(value);
    };
#ifdef _WIN32
    return variable("APPDATA");
#else
    if (auto config = variable("XDG_CONFIG_HOME"); config && config->front() == '/') return config;
    if (auto home = variable("HOME")) return platform::join_path(*home, ".config");
    return std::nullopt;
#endif
}

}  // namespace

std::optional<std::string> ui_state_file(std::string_view app_name) {
    if (app_name.empty()) return std::nullopt;
    auto folder = roaming_app_data_folder();
    if (!folder) return std::nullopt;
    return platform::join_path(platform::join_path(*folder, app_name), "ui-state.ini");
}

}  // namespace sorvel::ui
