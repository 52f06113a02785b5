// The studio files of the hub's captures: a preferences file (Midnight by default, Light at
// 1.6 and compact, or one that fails validation) and a library with a few projects and two
// editor installations.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/platform/files.hpp"
#include "core/storage/file_io.hpp"
#include "studio/library.hpp"
#include "studio/preferences.hpp"
#include "studio/theme.hpp"

namespace sorvel::hub::fixtures {

inline void write_fixture_file(const std::string& folder, std::string_view name,
                               std::string_view bytes) {
    auto written = storage::write_file_atomically(platform::join_path(folder, name), bytes, false);
    if (!written) throw std::runtime_error(written.error());
}

// Writes "studio-settings.json" (unless `variant` is "none") and "studio-library.json" into
// `folder`. Variants: "midnight", "light-compact" (Light, ui_scale 1.6, compact), "invalid"
// (ui_scale 3.0), "none".
inline void write_studio_fixture(const std::string& folder, std::string_view variant) {
    studio::Preferences preferences = studio::make_default_preferences();
    preferences.projects_root = platform::join_path(folder, "Sorvel Projects");
    preferences.install_root = platform::join_path(folder, "editors");
    if (variant == "light-compact") {
        preferences.appearance.active = studio::theme_presets()[2];
        preferences.ui_scale = 1.6f;
        preferences.compact = true;
    }
    if (variant != "none") {
        std::string bytes = studio::write_preferences_pretty(preferences).value();
        if (variant == "invalid") {
            const std::string scale = "\"ui_scale\": 1.0";
            bytes.replace(bytes.find(scale), scale.size(), "\"ui_scale\": 3.0");
        }
        write_fixture_file(folder, "studio-settings.json", bytes);
    }
    studio::Library library;
    for (const char* title : {"The Lantern Keeper", "Moonlit Tea House", "Letters to Aster"}) {
        library.projects.push_back(
            {platform::join_path(preferences.projects_root, title), title, "0.2.0-preview.3"});
    }
    library.installations = {
        {"0.2.0-preview.3", platform::join_path(preferences.install_root, "0.2.0-preview.3"),
         "preview"},
        {"0.1.4", platform::join_path(preferences.install_root, "0.1.4"), "stable"}};
    write_fixture_file(folder, "studio-library.json",
                       studio::write_library_pretty(library).value());
}

}  // namespace sorvel::hub::fixtures
