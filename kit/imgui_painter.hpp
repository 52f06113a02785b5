// The painter that adds its shapes to a toolkit draw list.
#pragma once

#include <imgui.h>

#include "look/painter.hpp"

namespace sorvel::studio_ui {

inline ImVec2 to_imvec(Vec2f v) {
    return {v.x, v.y};
}
inline Vec2f to_vec(ImVec2 v) {
    return {v.x, v.y};
}
// Packs the four channels, each 0 to 255, into the toolkit's single colour word.
inline ImU32 to_imcolour(Rgba c) {
    return IM_COL32(c.r, c.g, c.b, c.a);
}
// The corners are taken as given, not sorted: `min` must be the upper left one.
inline RectF to_rect(ImVec2 min, ImVec2 max) {
    return {to_vec(min), to_vec(max)};
}

// Later shapes cover earlier ones in the same list, so a caller paints the fill first, then the
// outline, then what lies on top.
class ImGuiPainter final : public Painter {
public:
    explicit ImGuiPainter(ImDrawList& list) : list_(list) {}

    void line(Vec2f from, Vec2f to, Stroke stroke) override;
    void polyline(std::span<const Vec2f> points, Stroke stroke) override;
    void closed_outline(std::span<const Vec2f> points, Stroke stroke) override;
    void circle_outline(Vec2f centre, float radius, Stroke stroke) override;
    void filled_disc(Vec2f centre, float radius, Rgba fill) override;
    void filled_triangle(Vec2f a, Vec2f b, Vec2f c, Rgba fill) override;
    void filled_rect(RectF rect, float corner_radius, Rgba fill) override;
    void rect_outline(RectF rect, float corner_radius, Stroke stroke) override;

private:
    // Shared by polyline and closed_outline, which differ only in `flags`.
    void path(std::span<const Vec2f> points, Stroke stroke, ImDrawFlags flags);
    // Not owned: the draw list must outlive the painter, so painters are made where they are used
    // and not kept.
    ImDrawList& list_;
};

// A painter over the current window's draw list.
ImGuiPainter window_painter();

}  // namespace sorvel::studio_ui
