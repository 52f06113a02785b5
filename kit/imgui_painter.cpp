// The toolkit painter: shapes become draw-list commands; outlined rectangles are inset by half
// their stroke so that the stroke lies inside.
#include "kit/imgui_painter.hpp"

#include <algorithm>

namespace sorvel::studio_ui {

// The stroke is centred on the line from `from` to `to`, half its width on each side; no inset is
// applied here.
void ImGuiPainter::line(Vec2f from, Vec2f to, Stroke stroke) {
    list_.AddLine(to_imvec(from), to_imvec(to), to_imcolour(stroke.colour), stroke.width);
}

void ImGuiPainter::path(std::span<const Vec2f> points, Stroke stroke, ImDrawFlags flags) {
    // The points gather in the draw list's own current path; PathStroke below draws that path and
    // clears it, so the next shape starts empty.
    for (const Vec2f p : points) list_.PathLineTo(to_imvec(p));
    list_.PathStroke(to_imcolour(stroke.colour), flags, stroke.width);
}

void ImGuiPainter::polyline(std::span<const Vec2f> points, Stroke stroke) {
    // Without the closed flag the last point is not joined to the first.
    path(points, stroke, ImDrawFlags_None);
}

void ImGuiPainter::closed_outline(std::span<const Vec2f> points, Stroke stroke) {
    path(points, stroke, ImDrawFlags_Closed);
}

void ImGuiPainter::circle_outline(Vec2f centre, float radius, Stroke stroke) {
    // A segment count of 0 lets the toolkit choose one from the radius.
    list_.AddCircle(to_imvec(centre), radius, to_imcolour(stroke.colour), 0, stroke.width);
}

void ImGuiPainter::filled_disc(Vec2f centre, float radius, Rgba fill) {
    list_.AddCircleFilled(to_imvec(centre), radius, to_imcolour(fill));
}

void ImGuiPainter::filled_triangle(Vec2f a, Vec2f b, Vec2f c, Rgba fill) {
    list_.AddTriangleFilled(to_imvec(a), to_imvec(b), to_imvec(c), to_imcolour(fill));
}

void ImGuiPainter::filled_rect(RectF rect, float corner_radius, Rgba fill) {
    list_.AddRectFilled(to_imvec(rect.min), to_imvec(rect.max), to_imcolour(fill), corner_radius);
}

void ImGuiPainter::rect_outline(RectF rect, float corner_radius, Stroke stroke) {
    // A rectangle from (0, 0) to (100, 30) with a stroke of 1 is passed on as (0.5, 0.5) to (99.5,
    // 29.5), and a corner radius of 7 as 6.5. Reducing the radius by the same inset keeps the
    // corner arcs concentric with those of a fill of the same rectangle; the lower limit of 0
    // covers radii smaller than the inset.
    const float inset = stroke.width * 0.5f;
    const ImVec2 min{rect.min.x + inset, rect.min.y + inset};
    const ImVec2 max{rect.max.x - inset, rect.max.y - inset};
    list_.AddRect(min, max, to_imcolour(stroke.colour), std::max(0.0f, corner_radius - inset),
                  ImDrawFlags_None, stroke.width);
}

ImGuiPainter window_painter() {
    return ImGuiPainter(*ImGui::GetWindowDrawList());
}

}  // namespace sorvel::studio_ui
