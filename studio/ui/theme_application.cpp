// Theme application: the look and palette kept in the context's temporary data, and the
// toolkit style made from them.
#include "studio/ui/theme_application.hpp"

#include <imgui_internal.h>

#include "studio/ui/imgui_style.hpp"

namespace sorvel::studio_ui {
namespace {

// Computes a look from the palette, stores both in the context's data under these two ids and
// writes the toolkit style from the look. The readers return what is stored, or Midnight's values
// before a theme is applied. Compact density edits the stored look, so it must follow apply_theme,
// which puts the regular spacing back.
constexpr ui::Id palette_id = ui::Id::of("sorvel.studio.active-theme");
constexpr ui::Id look_id = ui::Id::of("sorvel.studio.look");

ImGuiStyle& toolkit_style(ui::Context& context) {
    return context.imgui()->Style;
}

}  // namespace

void apply_theme(ui::Context& context, const ThemePalette& palette) {
    context.data().insert(palette_id, palette);
    const StudioStyle& look = context.data().insert(look_id, compute_studio_style(palette));

    ImGuiStyle style = toolkit_style(context);
    map_visuals(look.visuals, style);
    context.fonts().set_default_font({std::string(ui::proportional_family), look.text_sizes.body});
    map_spacing(look.spacing, look.text_sizes, style);
    toolkit_style(context) = style;
}

void apply_compact_density(ui::Context& context) {
    // A reference into the stored data: tightening it also changes what active_look returns, not
    // just the toolkit style.
    StudioStyle& look = context.data().get_or_insert_with<StudioStyle>(
        look_id, [] { return compute_studio_style(midnight_palette); });
    make_compact(look.spacing);
    map_spacing(look.spacing, look.text_sizes, toolkit_style(context));
}

ThemePalette load_active_palette(ui::Context& context) {
    const ThemePalette* stored = context.data().get<ThemePalette>(palette_id);
    return stored ? *stored : midnight_palette;
}

const StudioStyle& active_look(ui::Context& context) {
    // Static because the function returns a reference, which must outlive the call.
    static const StudioStyle midnight_look = compute_studio_style(midnight_palette);
    const StudioStyle* stored = context.data().get<StudioStyle>(look_id);
    return stored ? *stored : midnight_look;
}

}  // namespace sorvel::studio_ui
