// Theme application: the theme copy and the look kept in the context's temporary data, and the
// toolkit style made from them.
#include "kit/theme_application.hpp"

#include <imgui_internal.h>

#include "kit/imgui_style.hpp"

namespace sorvel::studio_ui {
namespace {

// Keeps the applied theme and the look computed from it under two ids in the context's data, and
// writes the look into the toolkit's style. The palette is derived again from the stored theme at
// each look-up, while the look is stored ready made, so that the compact density can change it in
// place. Both look-ups fall back to Midnight.
constexpr ui::Id theme_id = ui::Id::of("sorvel.studio.active-theme");
constexpr ui::Id look_id = ui::Id::of("sorvel.studio.look");

ImGuiStyle& toolkit_style(ui::Context& context) {
    return context.imgui()->Style;
}

}  // namespace

void apply_preferences_to_interface(ui::Context& context, const studio::Preferences& preferences) {
    context.set_zoom(preferences.ui_scale);
    apply_theme(context, preferences);
    if (preferences.compact) apply_compact_density(context);
}

void apply_theme(ui::Context& context, const studio::Preferences& preferences) {
    apply_theme(context, preferences.appearance.active);
}

void apply_theme(ui::Context& context, const studio::Theme& theme) {
    context.data().insert(theme_id, theme);
    const StudioStyle& look =
        context.data().insert(look_id, compute_studio_style(palette_of(theme)));

    // The new style is built on a copy that starts from the current one, so values the mappings
    // leave alone carry over.
    ImGuiStyle style = toolkit_style(context);
    map_visuals(look.visuals, style);
    context.fonts().set_default_font({std::string(ui::proportional_family), look.text_sizes.body});
    map_spacing(look.spacing, look.text_sizes, style);
    toolkit_style(context) = style;
}

void apply_compact_density(ui::Context& context) {
    StudioStyle& look = context.data().get_or_insert_with<StudioStyle>(
        look_id, [] { return compute_studio_style(midnight_palette()); });
    // This changes the stored look itself, so widgets that read active_look get the same tight
    // spacing as the toolkit's style.
    make_compact(look.spacing);
    map_spacing(look.spacing, look.text_sizes, toolkit_style(context));
}

ThemePalette load_active_palette(ui::Context& context) {
    const studio::Theme* stored = context.data().get<studio::Theme>(theme_id);
    return stored ? palette_of(*stored) : midnight_palette();
}

const StudioStyle& active_look(ui::Context& context) {
    // Static because the function returns a reference, which must outlive the call.
    static const StudioStyle midnight_look = compute_studio_style(midnight_palette());
    const StudioStyle* stored = context.data().get<StudioStyle>(look_id);
    return stored ? *stored : midnight_look;
}

}  // namespace sorvel::studio_ui
