// The kit's buttons and caption: a toolkit button without content of its own, with everything
// visible painted over it.
#include "kit/kit.hpp"

#include <imgui_internal.h>

#include "kit/imgui_painter.hpp"
#include "kit/text.hpp"
#include "kit/theme_application.hpp"
#include "look/accent_look.hpp"

namespace sorvel::studio_ui {
namespace {

// The icon square of the kit's buttons, centred `offset` points right of the left edge.
RectF icon_square(const RectF& button, float offset) {
    // With the button's left edge at 100 and an offset of 14, the centre is at 114 and the square
    // runs from 106.5 to 121.5.
    const float x = button.min.x + offset;
    const float y = button.centre().y;
    const float half = kit_icon_side * 0.5f;
    return {{x - half, y - half}, {x + half, y + half}};
}

Response invisible_button(std::string_view label, ImVec2 size) {
    // Every button below has the item name "button", so the label pushed here is what tells them
    // apart; two equal labels in the same ID scope would clash. Both ends are passed because a
    // string_view need not end in a null character.
    ImGui::PushID(label.data(), label.data() + label.size());
    // The toolkit asserts on a zero size, and the width left in a narrow window can be zero or
    // less, so each side is at least 1.
    const bool clicked =
        ImGui::InvisibleButton("button", {ImMax(size.x, 1.0f), ImMax(size.y, 1.0f)});
    ImGui::PopID();
    // Reads the toolkit's last item, so no other item may be added between the button and this
    // call.
    return item_response(clicked);
}

void draw_label(ui::Context& context, ImDrawList& list, std::string_view label, Vec2f top_left,
                Rgba colour, const RectF& clip) {
    // Requested ahead of the early return, so the characters are asked for even when there is no
    // font to draw with yet.
    context.fonts().cover(label);
    ImFont* font = proportional_font(context, kit_label_points);
    if (!font || label.empty()) return;
    const ImVec4 clip_rect{clip.min.x, clip.min.y, clip.max.x, clip.max.y};
    // A wrap width of 0 keeps the label on one line; whatever passes the clip rectangle is cut
    // off.
    list.AddText(font, kit_label_points, to_imvec(top_left), to_imcolour(colour), label.data(),
                 label.data() + label.size(), 0.0f, &clip_rect);
}

// Whether the last item has the keyboard focus (shown by keyboard navigation).
bool has_keyboard_focus() {
    // This too looks at the last item, so call it before adding another. The test for 0 matters
    // because an item without an ID would otherwise match when nothing has the focus.
    const ImGuiContext& g = *GImGui;
    return g.NavId != 0 && g.NavId == g.LastItemData.ID && !g.NavDisableHighlight &&
           g.NavWindow == g.CurrentWindow;
}

}  // namespace

Response show_icon_button(ui::Context& context, StudioIcon icon, std::string_view label,
                          bool selected) {
    const ThemePalette palette = load_active_palette(context);
    const StudioStyle& look = active_look(context);
    // The item comes first because its rectangle places everything painted afterwards.
    const Response response =
        invisible_button(label, {ImGui::GetContentRegionAvail().x, navigation_button_height});
    context.report_widget(ui::WidgetRole::selectable, label, selected);

    ImDrawList& list = *ImGui::GetWindowDrawList();
    ImGuiPainter painter(list);
    if (selected) {
        const float radius = *look.visuals.inactive.corner_radius;
        painter.filled_rect(response.rect, radius, look.visuals.selection_fill);
        painter.rect_outline(response.rect, radius, look.visuals.selection_outline);
    }
    // The icon ends 21.5 points from the left edge (14 + 7.5) and the label starts at 30, leaving
    // a gap of 8.5.
    paint_icon(painter, icon_square(response.rect, 14), icon,
               selected ? palette.accent : palette.muted);
    const float label_height = text_size(context, label, kit_label_points).y;
    // Half the text height above the centre line: in a 30-point entry, text 14 high starts 8 below
    // the top.
    draw_label(context, list, label,
               {response.rect.min.x + 30, response.rect.centre().y - label_height * 0.5f},
               selected ? palette.text : palette.muted, response.rect);
    return response;
}

float accent_button_width(ui::Context& context, std::string_view label) {
    // The same sum as the width in show_accent_button; change both together, or layouts that
    // reserve this width will no longer fit the button.
    return text_size(context, label, kit_label_points).x + accent_button_extra_width;
}

Response show_accent_button(ui::Context& context, StudioIcon icon, std::string_view label,
                            bool primary) {
    const ThemePalette palette = load_active_palette(context);
    const Rgba base = primary ? palette.accent : palette.surface;
    Rgba label_colour = primary ? primary_label_colour(palette.accent) : palette.text;

    // Measured before the button is added, since its width depends on the label; the height is
    // used again to centre the text.
    const ImVec2 label_size = text_size(context, label, kit_label_points);
    const Response response = invisible_button(
        label, {label_size.x + accent_button_extra_width, accent_button_min_height});
    const bool disabled = ui_disabled();
    // The first match wins: disabled overrides everything, and a held button, usually hovered as
    // well, shows as pressed.
    const ButtonState state = disabled           ? ButtonState::disabled
                              : response.pressed ? ButtonState::pressed
                              : response.hovered ? ButtonState::hovered
                                                 : ButtonState::idle;

    ImDrawList& list = *ImGui::GetWindowDrawList();
    ImGuiPainter painter(list);
    painter.filled_rect(response.rect, accent_button_corner_radius,
                        painted_fill(base, palette, state));
    // Drawn after the fill so that it stays visible; keyboard focus changes only its colour, not
    // its width, so nothing shifts.
    painter.rect_outline(response.rect, accent_button_corner_radius,
                         {1, has_keyboard_focus() ? palette.accent : palette.border});
    context.report_widget(ui::WidgetRole::button, label);

    // Replaces the colour chosen above for primary and plain buttons alike, and applies to the
    // icon as well as the label.
    if (disabled) label_colour = half_strength(palette.muted);
    paint_icon(painter, icon_square(response.rect, 17), icon, label_colour);
    draw_label(context, list, label,
               {response.rect.min.x + 31, response.rect.centre().y - label_size.y * 0.5f},
               label_colour, response.rect);
    return response;
}

void show_caption(ui::Context& context, std::string_view text) {
    // The palette is loaded on each call, so a caption takes the palette active when it is shown.
    show_text(context, text, caption_points, load_active_palette(context).muted);
}

}  // namespace sorvel::studio_ui
