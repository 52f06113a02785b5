// The studio's look from a palette: the mixes, the light or dark base and every named setting.
#include "look/studio_style.hpp"

namespace sorvel::studio_ui {

Rgba selection_fill(const ThemePalette& p) {
    // The weights add up to 1, so each channel stays between the two colours: accent 200 over
    // surface 40 gives 44 + 31.2 = 75.2, cut to 75.
    return mix(p.accent, 0.22f, p.surface, 0.78f);
}
Rgba hover_fill(const ThemePalette& p) {
    return mix(p.accent, 0.12f, p.surface, 0.88f);
}
Rgba hover_weak_fill(const ThemePalette& p) {
    return mix(p.accent, 0.08f, p.surface, 0.92f);
}
Rgba pressed_fill(const ThemePalette& p) {
    return mix(p.accent, 0.24f, p.surface, 0.76f);
}
Rgba hover_outline(const ThemePalette& p) {
    return mix(p.border, 0.5f, p.accent, 0.5f);
}

bool takes_light_base(Rgba background) {
    // The contrast of the background against black (luminance 0).
    return compute_contrast_ratio(background, black) > 7.0f;
}

StudioStyle compute_studio_style(const ThemePalette& p) {
    StudioVisuals v;
    // The background alone decides the base; the theme's text colour is not consulted.
    v.light_base = takes_light_base(p.background);
    v.text = p.text;
    v.weak_text = p.muted;
    v.noninteractive = {.fill = p.background,
                        .weak_fill = p.panel,
                        .outline = Stroke{1, p.border},
                        .foreground = {1, p.muted},
                        .corner_radius = 7};
    v.inactive = {.fill = p.surface,
                  .weak_fill = p.surface,
                  .outline = Stroke{1, p.border},
                  .foreground = {1, p.text},
                  .corner_radius = 7};
    v.hovered = {.fill = hover_fill(p),
                 .weak_fill = hover_weak_fill(p),
                 .outline = Stroke{1, hover_outline(p)},
                 .foreground = {1, p.text},
                 .corner_radius = 7};
    // The empty weak fill and outline mean that no value is set for this state, which differs from
    // a transparent colour; readers must check before using them.
    v.pressed = {.fill = pressed_fill(p),
                 .weak_fill = std::nullopt,
                 .outline = std::nullopt,
                 .foreground = {1, p.text},
                 .corner_radius = 7};
    // Here the corner radius is the one left unset, while the accent outline marks the open state.
    v.open = {.fill = p.surface,
              .weak_fill = p.panel,
              .outline = Stroke{1, p.accent},
              .foreground = {1, p.text},
              .corner_radius = std::nullopt};
    v.selection_fill = selection_fill(p);
    v.selection_outline = {1, p.accent};
    v.hyperlink = p.accent;
    v.faint_background = p.surface;
    v.extreme_background = p.background;
    v.window_fill = p.surface;
    v.window_outline = {1, p.border};
    v.window_corner_radius = 10;
    v.menu_corner_radius = 8;
    v.panel_fill = p.panel;
    // Text sizes and spacing do not depend on the palette and start from their own defaults.
    return {.visuals = v, .text_sizes = {}, .spacing = {}};
}

// Overwrites three settings and leaves the rest of the spacing as it was. Apply it after
// compute_studio_style, whose result carries default spacing and would undo it.
void make_compact(Spacing& spacing) {
    spacing.item_gap = {8, 6};
    spacing.button_padding = {10, 5};
    spacing.min_interactive_height = 26;
}

}  // namespace sorvel::studio_ui
