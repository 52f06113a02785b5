// Stand-in for the studio settings window until it is built in studio/ui: its state as the hub
// keeps it, and a window call that draws nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "studio/preferences.hpp"
#include "ui/context.hpp"

namespace sorvel::studio_ui {

enum class SettingsSection : std::uint8_t { Appearance, Workflow, ProjectsAndVersions, Media };

struct SettingsWindowState {
    std::string status;
    std::optional<std::chrono::steady_clock::time_point> pending;
    SettingsSection section = SettingsSection::Appearance;
    bool open = false;
};

inline void show_settings_window(SettingsWindowState& /*state*/, ui::Context& /*context*/,
                                 studio::Preferences& /*preferences*/, bool /*allow_saving*/) {}

}  // namespace sorvel::studio_ui
