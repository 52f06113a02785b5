// Painter: the shapes the kit draws, in screen points, behind one interface so that the drawing
// of icons and spinners can be recorded and checked without a window.
#pragma once

#include <span>

#include "look/colour.hpp"
#include "look/studio_style.hpp"

namespace sorvel::studio_ui {

struct RectF {
    Vec2f min;
    Vec2f max;
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vec2f centre() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
    friend bool operator==(const RectF&, const RectF&) = default;
};

class Painter {
public:
    virtual ~Painter() = default;
    virtual void line(Vec2f from, Vec2f to, Stroke stroke) = 0;
    // An open stroked path.
    virtual void polyline(std::span<const Vec2f> points, Stroke stroke) = 0;
    // A closed stroked path.
    virtual void closed_outline(std::span<const Vec2f> points, Stroke stroke) = 0;
    virtual void circle_outline(Vec2f centre, float radius, Stroke stroke) = 0;
    virtual void filled_disc(Vec2f centre, float radius, Rgba fill) = 0;
    virtual void filled_triangle(Vec2f a, Vec2f b, Vec2f c, Rgba fill) = 0;
    virtual void filled_rect(RectF rect, float corner_radius, Rgba fill) = 0;
    // The stroke lies inside the rectangle.
    virtual void rect_outline(RectF rect, float corner_radius, Stroke stroke) = 0;
};

}  // namespace sorvel::studio_ui
