// The kit's shared widgets over the toolkit.
#include "kit/widgets.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <vector>

#include "kit/imgui_painter.hpp"
#include "kit/imgui_style.hpp"
#include "kit/open_look.hpp"
#include "kit/text.hpp"
#include "kit/theme_application.hpp"

namespace sorvel::studio_ui {

// Builds the kit's widgets on the toolkit's items, which supply the ids and the clicks. The
// selectable label and the hyperlink first lay out an item without visible text, then draw the
// label themselves in the rectangle that item_response reports. The combo box stays the toolkit's
// own, with an open fill and outline added around the call. Both hover texts share one width limit
// and one tooltip routine and differ only in where the tooltip goes.
Response show_selectable(ui::Context& context, std::string_view label, bool selected) {
    const StudioStyle& look = active_look(context);
    const Spacing& spacing = look.spacing;
    const float points = look.text_sizes.button;
    const ImVec2 text = text_size(context, label, points);
    // With padding 10 by 5 and a minimum height of 26, a text of 60 by 13 gives 80 by 26, since 13
    // + 10 = 23 is below the minimum.
    const ImVec2 size{text.x + 2 * spacing.button_padding.x,
                      ImMax(spacing.min_interactive_height, text.y + 2 * spacing.button_padding.y)};
    // The item's own name is fixed and hidden by "##", so the label on the id stack is what tells
    // the entries apart; equal labels in the same id scope would share one id.
    ImGui::PushID(label.data(), label.data() + label.size());
    const bool clicked = ImGui::Selectable("##selectable", selected, 0, size);
    ImGui::PopID();
    const Response response = item_response(clicked);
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
    // The fill must be chosen before the box is drawn, so it follows the state before this frame's
    // click, while the outline below follows the result of BeginCombo.
    const bool was_open = ImGui::IsPopupOpen(popup, ImGuiPopupFlags_None);
    // The draw list and the box are taken now because, once the list is open, the current window
    // is the popup and no longer the one holding the box.
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const RectF box =
        to_rect(min, {min.x + ImGui::CalcItemWidth(), min.y + ImGui::GetFrameHeight()});
    bool open = false;
    {
        OpenFill fill(visuals, was_open);
        open = ImGui::BeginCombo(label_text.c_str(), preview_text.c_str());
    }
    if (open) paint_open_outline(list, visuals, box);
    return open;
}

void end_combo() {
    ImGui::EndCombo();
}

namespace {

// The widest a hover text's lines run: about 35 characters' width, less where the main window is
// narrower.
float hover_text_width() {
    const float padding = ImGui::GetStyle().WindowPadding.x;
    // At a font size of 13 the limit is 455. The outer maximum keeps the width at one font size or
    // more when the main window is tiny.
    return std::max(
        std::min(ImGui::GetFontSize() * 35.0f, ImGui::GetMainViewport()->WorkSize.x - 2 * padding -
                                                   2 * ImGui::GetStyle().DisplaySafeAreaPadding.x),
        ImGui::GetFontSize());
}

void hover_text_window(std::string_view text, float wrap_width) {
    ImGui::BeginTooltip();
    // The wrap position is relative to the window, so the cursor's start is added to make the
    // lines wrap_width long.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrap_width);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
}

}  // namespace

void show_hover_text(std::string_view text) {
    hover_text_window(text, hover_text_width());
}

void show_popup_entry_hover_text(std::string_view text) {
    const ImGuiViewport& area = *ImGui::GetMainViewport();
    const ImVec2 low = area.WorkPos;
    const ImVec2 high{area.WorkPos.x + area.WorkSize.x, area.WorkPos.y + area.WorkSize.y};
    const ImGuiWindow& popup = *ImGui::GetCurrentWindow();
    // The popup's and the entry's rectangles are read before the tooltip begins, as that changes
    // the current window; the entry must still be the last item.
    const ImRect menu = popup.Rect();
    const float entry_top = ImGui::GetItemRectMin().y;
    const ImVec2 padding = ImGui::GetStyle().WindowPadding;
    const float gap = ImGui::GetStyle().ItemSpacing.x;
    const float widest = hover_text_width();
    // The window's size for text wrapped at `wrap`.
    const auto size_for = [&](float wrap) {
        // Measures with the wrapping that the tooltip will use, so the position fits its real
        // size. The minimum of 1 is there because a wrap width of 0 or less would mean no
        // wrapping.
        const ImVec2 text_size = ImGui::CalcTextSize(text.data(), text.data() + text.size(), false,
                                                     std::max(wrap, 1.0f));
        return ImVec2{text_size.x + 2 * padding.x, text_size.y + 2 * padding.y};
    };
    const float right_room = high.x - menu.Max.x - gap;
    const float left_room = menu.Min.x - gap - low.x;
    // Beside the menu where a side has room for a third of the widest lines, else above or
    // below it, on the side with more room.
    const float least = widest / 3 + 2 * padding.x;
    ImVec2 at;
    ImVec2 size;
    float wrap = widest;
    if (right_room >= least || left_room >= least) {
        // The right side wins whenever it has enough room, even if the left has more.
        const bool right = right_room >= least;
        const float room = right ? right_room : left_room;
        // With a padding of 8 on each side, a room of 200 leaves 184 for the lines.
        wrap = std::min(widest, room - 2 * padding.x);
        size = size_for(wrap);
        // On the left the measured width is subtracted, so even a short text ends one gap from the
        // menu. The inner maximum keeps the clamp's upper bound from falling below its lower one
        // when the text is taller than the area, which then starts at the top.
        at = {right ? menu.Max.x + gap : menu.Min.x - gap - size.x,
              std::clamp(entry_top, low.y, std::max(high.y - size.y, low.y))};
    } else {
        size = size_for(widest);
        const bool above = menu.Min.y - low.y >= high.y - menu.Max.y;
        at = {std::clamp(menu.Min.x, low.x, std::max(high.x - size.x, low.x)),
              above ? menu.Min.y - gap - size.y : menu.Max.y + gap};
    }
    ImGui::SetNextWindowPos(at);
    hover_text_window(text, wrap);
}

Response show_hyperlink(ui::Context& context, std::string_view label, std::string_view address,
                        LinkOpener& opener) {
    const StudioStyle& look = active_look(context);
    const float points = look.text_sizes.body;
    const ImVec2 size = text_size(context, label, points);
    ImGui::PushID(label.data(), label.data() + label.size());
    // The toolkit refuses an invisible button with a zero side, which an empty label would give,
    // hence the minimum of 1.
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
        // Half a point up, the line of width 1 lies just inside the item's bottom edge.
        const float y = response.rect.max.y - 0.5f;
        ImGuiPainter(list).line({response.rect.min.x, y}, {response.rect.max.x, y}, {1, colour});
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
    if (response.clicked) opener.open(address);
    return response;
}

void paint_spinner(Painter& painter, RectF square, double seconds, Rgba colour) {
    constexpr int point_count = 20;
    // In a square of 26 the radius is 11, and the stroke of 3 reaches 12.5, within the half side
    // of 13.
    const float radius = square.height() * 0.5f - 2.0f;
    const double start = seconds * 2 * std::numbers::pi;
    // The start goes round once a second while the sweep swings between -240 and 240 degrees with
    // the sine, so the arc grows, shrinks to nothing and grows the other way.
    const double end = start + 240.0 * std::numbers::pi / 180.0 * std::sin(seconds);
    const Vec2f centre = square.centre();
    std::vector<Vec2f> points;
    points.reserve(point_count);
    for (int i = 0; i < point_count; ++i) {
        // The last index is 19, so the points cover 19/20 of the sweep: 228 of 240 degrees at its
        // longest.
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
    context.request_repaint();
}

WrappingRow::WrappingRow()
    : right_(ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x) {}

void WrappingRow::next(float item_width) {
    if (std::exchange(first_, false)) return;
    // Measures from the last item added, so the call belongs directly before the new item. With
    // the edge at 300, the last item ending at 200 and a spacing of 8, a width of 90 reaches 298
    // and stays, while 95 reaches 303 and goes to the new line where the cursor already is.
    const float x = ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x;
    if (x + item_width <= right_) ImGui::SameLine();
}

bool ui_disabled() {
    // These are the flags that the next item will get, not those of the last one.
    return (GImGui->CurrentItemFlags & ImGuiItemFlags_Disabled) != 0;
}

}  // namespace sorvel::studio_ui
