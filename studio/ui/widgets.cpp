// The kit's shared widgets over the toolkit.
#include "studio/ui/widgets.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "studio/ui/imgui_painter.hpp"
#include "studio/ui/imgui_style.hpp"
#include "studio/ui/text.hpp"
#include "studio/ui/theme_application.hpp"

namespace sorvel::studio_ui {

// Submits the kit's widgets as toolkit items sized from the active look, then paints outlines,
// text or underlines at the item's rectangle. The response is read from the toolkit's last item,
// so it must be taken before another item is submitted. Combos and menu buttons return whether
// their popup is open, and the matching end call belongs only after true.
Response item_response(bool clicked) {
    return {.clicked = clicked,
            .hovered = ImGui::IsItemHovered(),
            .pressed = ImGui::IsItemActive(),
            .rect = to_rect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax())};
}

namespace {

// The width the toolkit gives the popup `id` when it is next shown, fitted to what it held last;
// 0 before it is first opened. (A new menu is measured on a first frame that is not shown, so
// from its first shown frame on the width is known before it is placed.)
float next_menu_width(ImGuiID id) {
    // The name takes 8 characters plus 8 hex digits and the terminator, 17 in all.
    char name[20];
    ImFormatString(name, IM_ARRAYSIZE(name), "##Popup_%08x", id);  // the toolkit's popup name
    ImGuiWindow* window = ImGui::FindWindowByName(name);
    return window ? ImGui::CalcWindowNextAutoFitSize(window).x : 0.0f;
}

// While the object lives, frames and buttons take the open state's fill.
class OpenFill {
public:
    OpenFill(const StudioVisuals& visuals, bool open) : open_(open) {
        if (!open_) return;
        for (ImGuiCol index :
             {ImGuiCol_FrameBg, ImGuiCol_FrameBgHovered, ImGuiCol_Button, ImGuiCol_ButtonHovered}) {
            ImGui::PushStyleColor(index, to_imvec4(visuals.open.fill));
        }
    }
    ~OpenFill() {
        // The count must match the four colours pushed by the constructor, under the same
        // condition.
        if (open_) ImGui::PopStyleColor(4);
    }
    // A copy would pop the same four colours a second time.
    OpenFill(const OpenFill&) = delete;
    OpenFill& operator=(const OpenFill&) = delete;

private:
    bool open_;
};

// The open state's outline over a frame or button of the window's draw list.
void paint_open_outline(ImDrawList& list, const StudioVisuals& visuals, const RectF& rect) {
    if (!visuals.open.outline) return;
    ImGuiPainter(list).rect_outline(rect, ImGui::GetStyle().FrameRounding, *visuals.open.outline);
}

}  // namespace

Response show_button(ui::Context& context, std::string_view label) {
    const StudioStyle& look = active_look(context);
    const Spacing& spacing = look.spacing;
    ImFont* font = proportional_font(context, look.text_sizes.button);
    if (font) ImGui::PushFont(font);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        {spacing.button_padding.x, spacing.button_padding.y});
    // The toolkit needs a terminated string, which a string_view does not promise.
    const std::string id(label);
    context.fonts().cover(label);
    const float label_height = ImGui::GetFontSize();
    // With a padding of 5 and a minimum of 26, a 14-point label gives max(26, 24) = 26 and an
    // 18-point one 28.
    const float height =
        ImMax(spacing.min_interactive_height, label_height + 2 * spacing.button_padding.y);
    // The button is submitted while the argument is evaluated, so item_response already sees it as
    // the last item.
    const Response response = item_response(ImGui::Button(id.c_str(), {0.0f, height}));
    ImGui::PopStyleVar();
    if (font) ImGui::PopFont();

    if ((response.hovered || response.pressed) && look.visuals.hovered.outline) {
        window_painter().rect_outline(response.rect, *look.visuals.hovered.corner_radius,
                                      *look.visuals.hovered.outline);
    }
    return response;
}

// Gives the width before the button is drawn, as a wrapping row needs: a label 60 wide with
// padding 10 takes 80.
float button_width(ui::Context& context, std::string_view label) {
    const StudioStyle& look = active_look(context);
    return text_size(context, label, look.text_sizes.button).x + 2 * look.spacing.button_padding.x;
}

Response show_selectable(ui::Context& context, std::string_view label, bool selected) {
    const StudioStyle& look = active_look(context);
    const Spacing& spacing = look.spacing;
    const float points = look.text_sizes.button;
    const ImVec2 text = text_size(context, label, points);
    const ImVec2 size{text.x + 2 * spacing.button_padding.x,
                      ImMax(spacing.min_interactive_height, text.y + 2 * spacing.button_padding.y)};
    // The selectable's own label is hidden and constant, so the pushed label is what keeps the ids
    // of different entries apart.
    ImGui::PushID(label.data(), label.data() + label.size());
    const bool clicked = ImGui::Selectable("##selectable", selected, 0, size);
    ImGui::PopID();
    const Response response = item_response(clicked);
    // The text is painted separately, over the selectable; without a font the item still works but
    // shows no text.
    if (ImFont* font = proportional_font(context, points)) {
        const ImVec2 at{response.rect.min.x + spacing.button_padding.x,
                        response.rect.centre().y - text.y * 0.5f};
        ImGui::GetWindowDrawList()->AddText(font, points, at,
                                            to_imcolour(load_active_palette(context).text),
                                            label.data(), label.data() + label.size());
    }
    return response;
}

bool begin_combo(ui::Context& context, std::string_view label, std::string_view preview) {
    const StudioVisuals& visuals = active_look(context).visuals;
    const std::string label_text(label);
    const std::string preview_text(preview);
    context.fonts().cover(label);
    context.fonts().cover(preview);
    // The toolkit names the list's popup after the box.
    const ImGuiID popup = ImHashStr("##ComboPopup", 0, ImGui::GetID(label_text.c_str()));
    // Read before this frame's click is handled, so the open fill starts one frame after the
    // click.
    const bool was_open = ImGui::IsPopupOpen(popup, ImGuiPopupFlags_None);
    // Taken now because an open combo makes its popup the current window, and the outline belongs
    // to this one.
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const RectF box =
        to_rect(min, {min.x + ImGui::CalcItemWidth(), min.y + ImGui::GetFrameHeight()});
    bool open = false;
    {
        // The scope ends before the caller fills the list, so widgets inside it keep their normal
        // colours.
        OpenFill fill(visuals, was_open);
        open = ImGui::BeginCombo(label_text.c_str(), preview_text.c_str());
    }
    if (open) paint_open_outline(list, visuals, box);
    return open;
}

// Call only when begin_combo returned true.
void end_combo() {
    ImGui::EndCombo();
}

bool begin_menu_button(ui::Context& context, std::string_view label) {
    const StudioVisuals& visuals = active_look(context).visuals;
    // The suffix gives the popup an id different from the button's, which is made from the label
    // alone.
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
    // the window.
    const ImGuiViewport& viewport = *ImGui::GetMainViewport();
    const float right = viewport.WorkPos.x + viewport.WorkSize.x;
    const float width = next_menu_width(ImGui::GetID(popup.c_str()));
    // With a work area from 0 to 1000, a button at 950 and a menu 120 wide, x is min(950, 880) =
    // 880. A menu wider than the area starts at its left edge.
    const float x = std::max(viewport.WorkPos.x, std::min(button.rect.min.x, right - width));
    // If the popup is closed, BeginPopup discards this position, so it does not reach another
    // window.
    ImGui::SetNextWindowPos({x, button.rect.max.y});
    const bool open = ImGui::BeginPopup(popup.c_str());
    if (open) paint_open_outline(list, visuals, button.rect);
    return open;
}

// Call only when begin_menu_button returned true.
void end_menu_button() {
    ImGui::EndPopup();
}

Response show_hyperlink(ui::Context& context, std::string_view label, std::string_view address,
                        LinkOpener& opener) {
    const StudioStyle& look = active_look(context);
    const float points = look.text_sizes.body;
    const ImVec2 size = text_size(context, label, points);
    ImGui::PushID(label.data(), label.data() + label.size());
    // The toolkit asserts on an invisible button of zero size, so an empty label still gets 1 by
    // 1.
    const bool clicked =
        ImGui::InvisibleButton("hyperlink", {ImMax(size.x, 1.0f), ImMax(size.y, 1.0f)});
    ImGui::PopID();
    const Response response = item_response(clicked);

    ImDrawList& list = *ImGui::GetWindowDrawList();
    const Rgba colour = look.visuals.hyperlink;
    if (ImFont* font = proportional_font(context, points)) {
        list.AddText(font, points, to_imvec(response.rect.min), to_imcolour(colour), label.data(),
                     label.data() + label.size());
    }
    if (response.hovered) {
        // Half a unit up keeps the line of width 1 inside the item: a bottom edge of 40 puts it at
        // 39.5.
        const float y = response.rect.max.y - 0.5f;
        ImGuiPainter(list).line({response.rect.min.x, y}, {response.rect.max.x, y}, {1, colour});
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
    if (response.clicked) opener.open(address);
    return response;
}

// The arc's start turns once a second while its sweep swings between -240 and 240 degrees with the
// sine of the time, shrinking to nothing in between. A square of 26 gives a radius of 11, which
// leaves room for the stroke.
void paint_spinner(Painter& painter, RectF square, double seconds, Rgba colour) {
    constexpr int point_count = 20;
    const float radius = square.height() * 0.5f - 2.0f;
    const double start = seconds * 2 * std::numbers::pi;
    const double end = start + 240.0 * std::numbers::pi / 180.0 * std::sin(seconds);
    const Vec2f centre = square.centre();
    std::vector<Vec2f> points;
    points.reserve(point_count);
    for (int i = 0; i < point_count; ++i) {
        // The last point stops one step short of the end: a sweep of 240 degrees has steps of 12
        // and ends at 228.
        const double angle = start + (end - start) * i / point_count;
        points.push_back({centre.x + radius * static_cast<float>(std::cos(angle)),
                          centre.y + radius * static_cast<float>(std::sin(angle))});
    }
    painter.polyline(points, {3.0f, colour});
}

void show_spinner(ui::Context& context) {
    const float side = active_look(context).spacing.min_interactive_height;
    ImGui::Dummy({side, side});
    const RectF square = to_rect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    ImGuiPainter painter = window_painter();
    paint_spinner(painter, square, ImGui::GetTime(), load_active_palette(context).text);
    // The animation needs another frame even when no input arrives.
    context.request_repaint();
}

// The right edge is measured once, so construct the row before its first item, with the cursor at
// the start of the line.
WrappingRow::WrappingRow()
    : right_(ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x) {}

void WrappingRow::next(float item_width) {
    if (std::exchange(first_, false)) return;
    // Call this just before each item, since it measures from the last one. With right_ at 300, a
    // last item ending at 200 and spacing 8, a width of 92 stays on the line and 93 wraps.
    const float x = ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x;
    if (x + item_width <= right_) ImGui::SameLine();
}

bool ui_disabled() {
    return (GImGui->CurrentItemFlags & ImGuiItemFlags_Disabled) != 0;
}

}  // namespace sorvel::studio_ui
