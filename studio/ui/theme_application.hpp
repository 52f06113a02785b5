// Applying a theme to the interface: the toolkit's style, the palette every drawing routine
// reads, and the compact density.
#pragma once

#include "studio/ui/palette.hpp"
#include "studio/ui/studio_style.hpp"
#include "ui/context.hpp"

namespace sorvel::studio_ui {

// Styles the interface from the palette: keeps a copy where load_active_palette finds it,
// replaces the toolkit style's colours from the stock light or dark palette and the look, sets
// the text sizes (the default font is the body size) and the regular spacing. Runs only when
// the preferences are applied, never every frame.
void apply_theme(ui::Context& context, const ThemePalette& palette);

// Tightens the current style's spacing in place: gap 8 by 6, button padding 10 by 5, minimum
// height 26.
void apply_compact_density(ui::Context& context);

// The palette last applied, or Midnight's before any theme is applied. A plain look-up.
ThemePalette load_active_palette(ui::Context& context);

// The look last applied (with the compact density when it was applied after), or Midnight's
// regular look before any theme is applied.
const StudioStyle& active_look(ui::Context& context);

}  // namespace sorvel::studio_ui
