// The kit's buttons: the standard button and the menu button are the toolkit's button; the
// navigation and accent buttons a toolkit button without content of its own, with everything
// visible painted over it.
#include "kit/buttons.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <string>

#include "kit/imgui_painter.hpp"
#include "kit/open_look.hpp"
#include "kit/text.hpp"
#include "kit/theme_application.hpp"
#include "kit/widgets.hpp"
#include "look/accent_look.hpp"

namespace sorvel::studio_ui {
namespace {

// The size the toolkit gives the popup `id` when it is next shown, fitted to what it held last;
// none before it is first opened. (A new menu is measured on a first frame that is not shown, so
// from its first shown frame on the size is known before it is placed.)
ImVec2 next_menu_size(ImGuiID id) {
    char name[20];
    ImFormatString(name, IM_ARRAYSIZE(name), "##Popup_%08x", id);  // the toolkit's popup name
    ImGuiWindow* window = ImGui::FindWindowByName(name);
    return window ? ImGui::CalcWindowNextAutoFitSize(window) : ImVec2(0, 0);
}

// The icon square of the kit's buttons, centred `offset` points right of the left edge.
RectF icon_square(const RectF& button, float offset) {
    const float x = button.min.x + offset;
    const float y = button.centre().y;
    const float half = kit_icon_side * 0.5f;
    return {{x - half, y - half}, {x + half, y + half}};
}

Response invisible_button(std::string_view label, ImVec2 size) {
    ImGui::PushID(label.data(), label.data() + label.size());
    const bool clicked =
        ImGui::InvisibleButton("button", {ImMax(size.x, 1.0f), ImMax(size.y, 1.0f)});
    ImGui::PopID();
    return item_response(clicked);
}

void draw_label(ui::Context& context, ImDrawList& list, std::string_view label, Vec2f top_left,
                Rgba colour, const RectF& clip) {
    context.fonts().cover(label);
    ImFont* font = proportional_font(context, kit_label_points);
    if (!font || label.empty()) return;
    const ImVec4 clip_rect{clip.min.x, clip.min.y, clip.max.x, clip.max.y};
    list.AddText(font, kit_label_points, to_imvec(top_left), to_imcolour(colour), label.data(),
                 label.data() + label.size(), 0.0f, &clip_rect);
}

// Whether the last item has the keyboard focus (shown by keyboard navigation).
bool has_keyboard_focus() {
    const ImGuiContext& g = *GImGui;
    return g.NavId != 0 && g.NavId == g.LastItemData.ID && !g.NavDisableHighlight &&
           g.NavWindow == g.CurrentWindow;
}

}  // namespace

Response item_response(bool clicked) {
    return {.clicked = clicked,
            .hovered = ImGui::IsItemHovered(),
            .pressed = ImGui::IsItemActive(),
            .rect = to_rect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax())};
}

Response show_button(ui::Context& context, std::string_view label) {
    const StudioStyle& look = active_look(context);
    const Spacing& spacing = look.spacing;
    ImFont* font = proportional_font(context, look.text_sizes.button);
    if (font) ImGui::PushFont(font);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        {spacing.button_padding.x, spacing.button_padding.y});
    const std::string id(label);
    context.fonts().cover(label);
    const float label_height = ImGui::GetFontSize();
    const float height =
        ImMax(spacing.min_interactive_height, label_height + 2 * spacing.button_padding.y);
    const Response response = item_response(ImGui::Button(id.c_str(), {0.0f, height}));
    ImGui::PopStyleVar();
    if (font) ImGui::PopFont();

    if ((response.hovered || response.pressed) && look.visuals.hovered.outline) {
        window_painter().rect_outline(response.rect, *look.visuals.hovered.corner_radius,
                                      *look.visuals.hovered.outline);
    }
    return response;
}

float button_width(ui::Context& context, std::string_view label) {
    const StudioStyle& look = active_look(context);
    return text_size(context, label, look.text_sizes.button).x + 2 * look.spacing.button_padding.x;
}

bool begin_menu_button(ui::Context& context, std::string_view label) {
    const StudioVisuals& visuals = active_look(context).visuals;
    const std::string popup = std::string(label) + "##menu";
    const bool was_open = ImGui::IsPopupOpen(popup.c_str());
    Response button;
    {
        OpenFill fill(visuals, was_open);
        button = show_button(context, label);
    }
    if (button.clicked) ImGui::OpenPopup(popup.c_str());
    ImDrawList& list = *ImGui::GetWindowDrawList();
    // The menu opens below the button's left edge, moved left as far as it must to end inside
    // the window; where there is no room below it opens upward from the button's top, and where
    // there is room on neither side it takes the side with more and scrolls.
    const ImGuiViewport& viewport = *ImGui::GetMainViewport();
    const float right = viewport.WorkPos.x + viewport.WorkSize.x;
    const float top = viewport.WorkPos.y;
    const float bottom = viewport.WorkPos.y + viewport.WorkSize.y;
    const ImVec2 size = next_menu_size(ImGui::GetID(popup.c_str()));
    const float x = std::max(viewport.WorkPos.x, std::min(button.rect.min.x, right - size.x));
    const float below = bottom - button.rect.max.y;
    const float above = button.rect.min.y - top;
    if (size.y <= below || below >= above) {
        ImGui::SetNextWindowPos({x, button.rect.max.y});
        ImGui::SetNextWindowSizeConstraints({0, 0}, {FLT_MAX, std::max(below, 0.0f)});
    } else {
        ImGui::SetNextWindowPos({x, button.rect.min.y}, ImGuiCond_Always, {0, 1});
        ImGui::SetNextWindowSizeConstraints({0, 0}, {FLT_MAX, std::max(above, 0.0f)});
    }
    const bool open = ImGui::BeginPopup(popup.c_str());
    if (open) paint_open_outline(list, visuals, button.rect);
    return open;
}

void end_menu_button() {
    ImGui::EndPopup();
}

Response show_icon_button(ui::Context& context, StudioIcon icon, std::string_view label,
                          bool selected) {
    const ThemePalette palette = load_active_palette(context);
    const StudioStyle& look = active_look(context);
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
    paint_icon(painter, icon_square(response.rect, 14), icon,
               selected ? palette.accent : palette.muted);
    const float label_height = text_size(context, label, kit_label_points).y;
    draw_label(context, list, label,
               {response.rect.min.x + 30, response.rect.centre().y - label_height * 0.5f},
               selected ? palette.text : palette.muted, response.rect);
    return response;
}

float accent_button_width(ui::Context& context, std::string_view label) {
    return text_size(context, label, kit_label_points).x + accent_button_extra_width;
}

Response show_accent_button(ui::Context& context, StudioIcon icon, std::string_view label,
                            bool primary) {
    const ThemePalette palette = load_active_palette(context);
    const Rgba base = primary ? palette.accent : palette.surface;
    Rgba label_colour = primary ? primary_label_colour(palette.accent) : palette.text;

    const ImVec2 label_size = text_size(context, label, kit_label_points);
    const Response response = invisible_button(
        label, {label_size.x + accent_button_extra_width, accent_button_min_height});
    const bool disabled = ui_disabled();
    const ButtonState state = disabled           ? ButtonState::disabled
                              : response.pressed ? ButtonState::pressed
                              : response.hovered ? ButtonState::hovered
                                                 : ButtonState::idle;

    ImDrawList& list = *ImGui::GetWindowDrawList();
    ImGuiPainter painter(list);
    painter.filled_rect(response.rect, accent_button_corner_radius,
                        painted_fill(base, palette, state));
    painter.rect_outline(response.rect, accent_button_corner_radius,
                         {1, has_keyboard_focus() ? palette.accent : palette.border});
    context.report_widget(ui::WidgetRole::button, label);

    if (disabled) label_colour = half_strength(palette.muted);
    paint_icon(painter, icon_square(response.rect, 17), icon, label_colour);
    draw_label(context, list, label,
               {response.rect.min.x + 31, response.rect.centre().y - label_size.y * 0.5f},
               label_colour, response.rect);
    return response;
}

}  // namespace sorvel::studio_ui
