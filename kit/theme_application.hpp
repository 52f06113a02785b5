// Applying the preferences to the interface: the toolkit's style from the active theme, the
// palette every drawing routine reads, and the compact density.
#pragma once

#include "look/palette.hpp"
#include "look/studio_style.hpp"
#include "studio/preferences.hpp"
#include "studio/theme.hpp"
#include "ui/context.hpp"

namespace sorvel::studio_ui {

// Always these three steps in this order: the zoom factor to `ui_scale`, apply_theme, and
// apply_compact_density when `compact` is set. The application's creation, the live reload and
// the settings window all apply the preferences this way.
void apply_preferences_to_interface(ui::Context& context, const studio::Preferences& preferences);

// Styles the interface from the active theme of the preferences' appearance.
void apply_theme(ui::Context& context, const studio::Preferences& preferences);

// Styles the interface from the theme: keeps a copy where load_active_palette finds it,
// replaces the toolkit style's colours from the stock light or dark palette and the look, sets
// the text sizes (the default font is the body size) and the regular spacing, which undoes an
// earlier compact density. Runs only when the preferences are applied, never every frame.
void apply_theme(ui::Context& context, const studio::Theme& theme);

// Tightens the current style's spacing in place: gap 8 by 6, button padding 10 by 5, minimum
// height 26. Nothing else changes.
void apply_compact_density(ui::Context& context);

// The palette of the theme last applied, or Midnight's before any theme is applied. A plain
// look-up.
ThemePalette load_active_palette(ui::Context& context);

// The look last applied (with the compact density when it was applied after), or Midnight's
// regular look before any theme is applied.
const StudioStyle& active_look(ui::Context& context);

}  // namespace sorvel::studio_ui
