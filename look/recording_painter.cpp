// The recording painter: one PaintedShape per call, in call order.
#include "look/recording_painter.hpp"

namespace sorvel::studio_ui {
namespace {

using Kind = PaintedShape::Kind;

// The base of the other two helpers. It copies the points, since the span may refer to a caller's
// temporary array; the rectangle and radius keep their defaults unless a helper sets them.
PaintedShape path_shape(Kind kind, std::span<const Vec2f> points, Stroke stroke) {
    PaintedShape shape;
    shape.kind = kind;
    shape.points.assign(points.begin(), points.end());
    shape.stroke = stroke;
    return shape;
}

PaintedShape round_shape(Kind kind, Vec2f centre, float radius, Stroke stroke) {
    // The span covers the local parameter, which is enough because path_shape copies it before
    // returning.
    PaintedShape shape = path_shape(kind, std::span(&centre, 1), stroke);
    shape.radius = radius;
    return shape;
}

PaintedShape rect_shape(Kind kind, RectF rect, float corner_radius, Stroke stroke) {
    // The points stay empty: a rectangle is described by rect and radius alone.
    PaintedShape shape = path_shape(kind, {}, stroke);
    shape.rect = rect;
    shape.radius = corner_radius;
    return shape;
}

}  // namespace

void RecordingPainter::line(Vec2f from, Vec2f to, Stroke stroke) {
    const Vec2f ends[] = {from, to};
    shapes.push_back(path_shape(Kind::line, ends, stroke));
}

void RecordingPainter::polyline(std::span<const Vec2f> points, Stroke stroke) {
    shapes.push_back(path_shape(Kind::polyline, points, stroke));
}

// The points are kept as given, with no closing point added; only the kind tells this path from an
// open one.
void RecordingPainter::closed_outline(std::span<const Vec2f> points, Stroke stroke) {
    shapes.push_back(path_shape(Kind::closed_outline, points, stroke));
}

void RecordingPainter::circle_outline(Vec2f centre, float radius, Stroke stroke) {
    shapes.push_back(round_shape(Kind::circle_outline, centre, radius, stroke));
}

void RecordingPainter::filled_disc(Vec2f centre, float radius, Rgba fill) {
    shapes.push_back(round_shape(Kind::filled_disc, centre, radius, {0, fill}));
}

// The corners keep their call order and shapes compare point by point, so the same triangle
// started from another corner counts as different.
void RecordingPainter::filled_triangle(Vec2f a, Vec2f b, Vec2f c, Rgba fill) {
    const Vec2f corners[] = {a, b, c};
    shapes.push_back(path_shape(Kind::filled_triangle, corners, {0, fill}));
}

void RecordingPainter::filled_rect(RectF rect, float corner_radius, Rgba fill) {
    shapes.push_back(rect_shape(Kind::filled_rect, rect, corner_radius, {0, fill}));
}

void RecordingPainter::rect_outline(RectF rect, float corner_radius, Stroke stroke) {
    shapes.push_back(rect_shape(Kind::rect_outline, rect, corner_radius, stroke));
}

}  // namespace sorvel::studio_ui
