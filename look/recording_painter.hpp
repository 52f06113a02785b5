// A painter that keeps every shape it is given, for checking drawing without a window.
#pragma once

#include <string>
#include <vector>

#include "look/painter.hpp"

namespace sorvel::studio_ui {

struct PaintedShape {
    enum class Kind : std::uint8_t {
        line,
        polyline,
        closed_outline,
        circle_outline,
        filled_disc,
        filled_triangle,
        filled_rect,
        rect_outline,
    };
    Kind kind = Kind::line;
    std::vector<Vec2f> points;  // the line's ends, the path, the triangle, or the circle's centre
    RectF rect;                 // rectangles only
    float radius = 0;           // circle radius or corner radius
    Stroke stroke;              // stroked shapes; filled ones have width 0 and their fill colour
    friend bool operator==(const PaintedShape&, const PaintedShape&) = default;
};

class RecordingPainter final : public Painter {
public:
    std::vector<PaintedShape> shapes;

    void line(Vec2f from, Vec2f to, Stroke stroke) override;
    void polyline(std::span<const Vec2f> points, Stroke stroke) override;
    void closed_outline(std::span<const Vec2f> points, Stroke stroke) override;
    void circle_outline(Vec2f centre, float radius, Stroke stroke) override;
    void filled_disc(Vec2f centre, float radius, Rgba fill) override;
    void filled_triangle(Vec2f a, Vec2f b, Vec2f c, Rgba fill) override;
    void filled_rect(RectF rect, float corner_radius, Rgba fill) override;
    void rect_outline(RectF rect, float corner_radius, Stroke stroke) override;
};

}  // namespace sorvel::studio_ui
