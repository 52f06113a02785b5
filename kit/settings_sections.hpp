// The four sections of the settings window: their cards and controls over the preferences, and
// the theme file actions.
#pragma once

#include <string>

#include "kit/settings_window.hpp"
#include "studio/file_dialogs.hpp"
#include "studio/preferences.hpp"
#include "studio/theme.hpp"
#include "ui/context.hpp"

namespace sorvel::studio_ui {

// ---- Appearance -----------------------------------------------------------------------------

// Which entries of the theme choice show selected: the presets in order, then "Custom".
struct ThemeChoice {
    std::array<bool, 3> presets{};
    bool custom = false;
};
ThemeChoice chosen_themes(const studio::Theme& active, const studio::Theme& custom);

// "Text contrast 15.5:1; aim for at least 4.5:1." for the theme's text on its panel colour.
std::string contrast_text(const studio::Theme& theme);

// The presets and "Custom" as selectable labels in a wrapping row; a click copies the preset
// (or the custom theme) into the active theme.
void show_theme_presets(ui::Context& context, studio::Theme& active, studio::Theme& custom);

// The "CUSTOM PALETTE" card's body: the name, the eight colours, the contrast hint and the theme
// file actions. An edit of the name or a colour copies the active theme into the custom one.
void show_custom_palette(ui::Context& context, studio::Theme& active, studio::Theme& custom,
                         SettingsWindowState& state, studio::FileDialogs& dialogs);

// The eight colour rows of the theme in a two-column grid; raises `changed` on an edit.
void show_palette_colour_editors(ui::Context& context, studio::Theme& theme, bool& changed);

// "Import theme" and "Export theme"; their messages go to `state.status`.
void show_theme_file_actions(ui::Context& context, studio::Theme& active, studio::Theme& custom,
                             SettingsWindowState& state, studio::FileDialogs& dialogs);

// Whether the "Interface scale" slider is held in this frame (set while the Appearance section
// is drawn; the settings window clears it before drawing its content).
bool scale_slider_held(ui::Context& context);
void set_scale_slider_held(ui::Context& context, bool held);

// ---- The sections ---------------------------------------------------------------------------

// Draws the section's two cards.
void show_settings_section(ui::Context& context, SettingsSection section,
                           studio::Preferences& preferences, SettingsWindowState& state,
                           studio::FileDialogs& dialogs);

}  // namespace sorvel::studio_ui
