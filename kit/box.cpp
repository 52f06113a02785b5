// Boxes: the content goes to the draw list's second channel, the fill and outline to the first
// once the content's size is known.
#include "kit/box.hpp"

#include <imgui_internal.h>

#include "kit/imgui_painter.hpp"

namespace sorvel::studio_ui {

Box::Box(const BoxStyle& style) : style_(style) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    list_ = window->DrawList;
    splitter_.Split(list_, 2);
    splitter_.SetCurrentChannel(list_, 1);

    const float available = ImGui::GetContentRegionAvail().x;
    ImGui::BeginGroup();  // the whole box, margins included
    outer_min_ = window->DC.CursorPos;
    ImGui::SetCursorScreenPos({outer_min_.x + style_.margin, outer_min_.y + style_.margin});
    ImGui::BeginGroup();  // the content

    // The content's right edge: wrapping text and the available width stop at the margin.
    saved_work_max_x_ = window->WorkRect.Max.x;
    saved_content_max_x_ = window->ContentRegionRect.Max.x;
    const float right =
        ImMax(outer_min_.x + style_.margin, outer_min_.x + available - style_.margin);
    window->WorkRect.Max.x = ImMin(window->WorkRect.Max.x, right);
    window->ContentRegionRect.Max.x = ImMin(window->ContentRegionRect.Max.x, right);
}

Box::~Box() {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    ImGui::EndGroup();
    window->WorkRect.Max.x = saved_work_max_x_;
    window->ContentRegionRect.Max.x = saved_content_max_x_;

    ImVec2 content_min = ImGui::GetItemRectMin();
    ImVec2 content_max = ImGui::GetItemRectMax();
    content_max.x = ImMax(content_max.x, content_min.x + min_content_width_);
    const ImVec2 outer_max{content_max.x + style_.margin, content_max.y + style_.margin};
    window->DC.CursorMaxPos = ImMax(window->DC.CursorMaxPos, outer_max);

    splitter_.SetCurrentChannel(list_, 0);
    ImGuiPainter painter(*list_);
    const RectF rect = to_rect(outer_min_, outer_max);
    painter.filled_rect(rect, style_.corner_radius, style_.fill);
    if (style_.outline) painter.rect_outline(rect, style_.corner_radius, *style_.outline);
    splitter_.Merge(list_);
    ImGui::EndGroup();
}

float Box::available_width() {
    return ImGui::GetContentRegionAvail().x;
}

}  // namespace sorvel::studio_ui
