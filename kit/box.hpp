// A box around content: fill, outline, corner radius and inner margin, sized to its content
// (at least a minimum width), painted behind the content in the same frame.
#pragma once

#include <optional>

#include <imgui.h>

#include "look/colour.hpp"
#include "look/studio_style.hpp"

namespace sorvel::studio_ui {

struct BoxStyle {
    Rgba fill;
    std::optional<Stroke> outline = std::nullopt;  // none: no outline; the stroke lies inside
    float corner_radius = 0;
    float margin = 0;  // inner margin on every side
};

// Begins the box at the cursor; the content is drawn while the object lives and laid out in a
// column whose right edge (for wrapping text and available width) is the available width less
// the margin. The box is painted and takes its place in the layout when the object ends.
class Box {
public:
    explicit Box(const BoxStyle& style);
    ~Box();
    Box(const Box&) = delete;
    Box& operator=(const Box&) = delete;

    // The content takes at least this width (the box is this plus its two margins).
    void set_min_content_width(float width) { min_content_width_ = width; }
    // The width left for content from the cursor to the box's right margin.
    static float available_width();

private:
    BoxStyle style_;
    ImVec2 outer_min_;
    ImDrawListSplitter splitter_;
    ImDrawList* list_ = nullptr;
    float saved_work_max_x_ = 0;
    float saved_content_max_x_ = 0;
    float min_content_width_ = 0;
};

}  // namespace sorvel::studio_ui
