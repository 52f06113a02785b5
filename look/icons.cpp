// Icon geometry: every coordinate is the centre plus a multiple of M, the rectangle's shorter
// side; strokes and corner radii are in points and do not scale.
#include "look/icons.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace sorvel::studio_ui {
namespace {

// Points along the outline of the ellipse of the Globe icon.
constexpr int ellipse_points = 32;

// Everything one icon needs while it is drawn. The helpers take coordinates in units of m, turn
// them into screen points through at(), and pass them to the painter with the icon's one stroke.
// The painter is held by reference, so a canvas must not outlive it.
struct IconCanvas {
    Painter& painter;
    Vec2f centre;
    float m = 0;
    Stroke stroke;

    // Negative b is above the centre, as screen y grows downwards. With the centre at (10, 10) and
    // m = 20, at(-0.22, 0.32) is (5.6, 16.4).
    Vec2f at(float a, float b) const { return {centre.x + a * m, centre.y + b * m}; }
    // Takes both x values and then both y values, unlike line(), which takes one point after the
    // other. The smaller value of each pair comes first, else the width or height turns negative.
    RectF rect(float x0, float x1, float y0, float y1) const { return {at(x0, y0), at(x1, y1)}; }

    void line(float a0, float b0, float a1, float b1) const {
        painter.line(at(a0, b0), at(a1, b1), stroke);
    }
    // The painter gets a span over a local array, which ends with this call, so a painter that
    // keeps the path must copy the points.
    template <std::size_t N>
    void polyline(const std::array<Vec2f, N>& units) const {
        const auto points = scaled(units);
        painter.polyline(points, stroke);
    }
    template <std::size_t N>
    void outline(const std::array<Vec2f, N>& units) const {
        const auto points = scaled(units);
        painter.closed_outline(points, stroke);
    }
    // The radius scales by m like the coordinates, so the circle stays round in a rectangle that
    // is not square.
    void circle(float a, float b, float radius) const {
        painter.circle_outline(at(a, b), radius * m, stroke);
    }
    // Filled shapes take only the colour from the stroke; its width plays no part.
    void disc(float a, float b, float radius) const {
        painter.filled_disc(at(a, b), radius * m, stroke.colour);
    }
    void filled_rect(float x0, float x1, float y0, float y1, float corner) const {
        painter.filled_rect(rect(x0, x1, y0, y1), corner, stroke.colour);
    }
    void outlined_rect(float x0, float x1, float y0, float y1, float corner) const {
        painter.rect_outline(rect(x0, x1, y0, y1), corner, stroke);
    }
    // Samples the outline every 11.25 degrees. The last point (i = 31) stops one step short of the
    // first, and closed_outline draws the segment between them, so the first point is not
    // repeated.
    void ellipse(float rx, float ry) const {
        std::array<Vec2f, ellipse_points> points;
        for (int i = 0; i < ellipse_points; ++i) {
            const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) /
                                static_cast<float>(ellipse_points);
            points[static_cast<std::size_t>(i)] = at(rx * std::cos(angle), ry * std::sin(angle));
        }
        painter.closed_outline(points, stroke);
    }

    template <std::size_t N>
    std::array<Vec2f, N> scaled(const std::array<Vec2f, N>& units) const {
        std::array<Vec2f, N> points;
        std::ranges::transform(units, points.begin(), [&](Vec2f u) { return at(u.x, u.y); });
        return points;
    }
};

// Shared by Play and SkipForward, so a change here moves the tip (0.32) towards the bar that
// SkipForward draws at 0.40.
void play_triangle(const IconCanvas& c) {
    c.painter.filled_triangle(c.at(-0.22f, -0.32f), c.at(-0.22f, 0.32f), c.at(0.32f, 0),
                              c.stroke.colour);
}

void landscape(const IconCanvas& c) {
    c.outlined_rect(-0.38f, 0.38f, -0.30f, 0.30f, 2);
    // The three lines form one ridge, each starting where the one before ended: a peak at (-0.05,
    // -0.05), a dip at (0.10, 0.09) and a rise to (0.22, -0.03). Move a shared point in both lines
    // or the ridge breaks.
    c.line(-0.28f, 0.19f, -0.05f, -0.05f);
    c.line(-0.05f, -0.05f, 0.10f, 0.09f);
    c.line(0.10f, 0.09f, 0.22f, -0.03f);
    c.disc(0.20f, -0.15f, 0.055f);
}

void document(const IconCanvas& c) {
    c.outlined_rect(-0.29f, 0.29f, -0.36f, 0.36f, 2);
    for (float y : {-0.15f, 0.02f, 0.19f}) c.line(-0.15f, y, 0.15f, y);
}

// Each icon returns from its own case and there is no default: an enumerator added without a case
// here would draw nothing. Landscape and Picture share one drawing, as do Document and Page.
void draw(const IconCanvas& c, StudioIcon icon) {
    using enum StudioIcon;
    switch (icon) {
        case ChevronLeft:
            // The middle point is the tip. One path rather than two lines lets the painter join
            // the strokes there.
            c.polyline(std::array<Vec2f, 3>{{{0.16f, -0.30f}, {-0.16f, 0}, {0.16f, 0.30f}}});
            return;
        case ChevronRight:
            c.polyline(std::array<Vec2f, 3>{{{-0.16f, -0.30f}, {0.16f, 0}, {-0.16f, 0.30f}}});
            return;
        case ChevronUp:
            c.polyline(std::array<Vec2f, 3>{{{-0.30f, 0.16f}, {0, -0.16f}, {0.30f, 0.16f}}});
            return;
        case ChevronDown:
            c.polyline(std::array<Vec2f, 3>{{{-0.30f, -0.16f}, {0, 0.16f}, {0.30f, -0.16f}}});
            return;
        case More:
            for (float a : {-0.25f, 0.0f, 0.25f}) c.disc(a, 0, 0.065f);
            return;
        case Close:
            c.line(-0.25f, -0.25f, 0.25f, 0.25f);
            c.line(-0.25f, 0.25f, 0.25f, -0.25f);
            return;
        case Play:
            play_triangle(c);
            return;
        case Pause:
            // Both bars are 0.16 wide with 0.21 between them: 3.2 and 4.2 points when m is 20.
            c.filled_rect(-0.27f, -0.11f, -0.32f, 0.32f, 1);
            c.filled_rect(0.10f, 0.26f, -0.32f, 0.32f, 1);
            return;
        case Stop:
            c.filled_rect(-0.28f, 0.28f, -0.28f, 0.28f, 1);
            return;
        case SkipForward:
            play_triangle(c);
            c.line(0.40f, -0.32f, 0.40f, 0.32f);
            return;
        case Refresh:
            c.circle(0, 0, 0.29f);
            c.line(-0.31f, -0.30f, -0.31f, 0);
            c.line(-0.31f, 0, -0.02f, 0);
            return;
        case Window:
            c.outlined_rect(-0.38f, 0.38f, -0.30f, 0.30f, 2);
            // The line stops at 0.36, short of the frame's edge at 0.38. With m = 20 it ends at
            // 7.2 points from the centre, within the frame's stroke (6.2 to 7.6), so it meets the
            // frame without sticking out.
            c.line(-0.36f, -0.12f, 0.36f, -0.12f);
            return;
        case Upload:
            c.line(0, 0.10f, 0, -0.33f);
            c.line(-0.18f, -0.12f, 0, -0.33f);
            c.line(0.18f, -0.12f, 0, -0.33f);
            c.line(-0.32f, 0.02f, -0.32f, 0.32f);
            c.line(-0.32f, 0.32f, 0.32f, 0.32f);
            c.line(0.32f, 0.32f, 0.32f, 0.02f);
            return;
        case Search:
            c.circle(-0.08f, -0.08f, 0.25f);
            // The handle starts about 0.283 from the lens centre, just beyond the radius of 0.25,
            // so it meets the ring's stroke without crossing into the lens.
            c.line(0.12f, 0.12f, 0.38f, 0.38f);
            return;
        case Folder:
            // Six corners, clockwise from the top left; the slope from -0.08 to 0.04 is the end of
            // the tab. The outline closes itself along the left side.
            c.outline(std::array<Vec2f, 6>{{{-0.38f, -0.25f},
                                            {-0.08f, -0.25f},
                                            {0.04f, -0.12f},
                                            {0.38f, -0.12f},
                                            {0.38f, 0.30f},
                                            {-0.38f, 0.30f}}});
            return;
        case Landscape:
        case Picture:
            landscape(c);
            return;
        case Selection:
            c.outlined_rect(-0.29f, 0.29f, -0.29f, 0.29f, 1);
            // Four squares of side 0.16 sit over the frame's corners, each reaching from 0.22 to
            // 0.38 on both axes.
            for (float y : {-0.30f, 0.30f}) {
                for (float x : {-0.30f, 0.30f}) {
                    c.filled_rect(x - 0.08f, x + 0.08f, y - 0.08f, y + 0.08f, 1);
                }
            }
            return;
        case Person:
            c.circle(0, -0.17f, 0.18f);
            c.polyline(std::array<Vec2f, 5>{
                {{-0.32f, 0.32f}, {-0.24f, 0.11f}, {0, 0.04f}, {0.24f, 0.11f}, {0.32f, 0.32f}}});
            return;
        case Document:
        case Page:
            document(c);
            return;
        case Code:
            c.line(-0.10f, -0.25f, -0.35f, 0);
            c.line(-0.35f, 0, -0.10f, 0.25f);
            c.line(0.10f, -0.25f, 0.35f, 0);
            c.line(0.35f, 0, 0.10f, 0.25f);
            return;
        case Layout:
            c.outlined_rect(-0.38f, 0.38f, -0.30f, 0.30f, 2);
            c.line(-0.12f, -0.28f, -0.12f, 0.28f);
            c.line(-0.10f, 0.06f, 0.36f, 0.06f);
            return;
        case Globe:
            c.circle(0, 0, 0.34f);
            c.line(-0.33f, 0, 0.33f, 0);
            // The vertical radius equals the circle's, so the ellipse touches it at the top and
            // bottom; changing one means changing both.
            c.ellipse(0.16f, 0.34f);
            return;
        case Plus:
            c.line(-0.32f, 0, 0.32f, 0);
            c.line(0, -0.32f, 0, 0.32f);
            return;
        case Music:
            c.line(-0.12f, -0.30f, -0.12f, 0.20f);
            c.line(-0.12f, -0.30f, 0.28f, -0.38f);
            c.line(0.28f, -0.38f, 0.28f, 0.12f);
            // Each disc is placed so that the lower end of its stem lies inside it, about 0.108
            // from its centre against a radius of 0.12.
            c.disc(-0.22f, 0.24f, 0.12f);
            c.disc(0.18f, 0.16f, 0.12f);
            return;
        case Letter:
            c.line(-0.25f, 0.31f, 0, -0.32f);
            c.line(0, -0.32f, 0.25f, 0.31f);
            c.line(-0.15f, 0.09f, 0.15f, 0.09f);
            return;
    }
}

}  // namespace

void paint_icon(Painter& painter, RectF rect, StudioIcon icon, Rgba colour) {
    // A 30 by 20 rectangle gives m = 20 and leaves the spare width at the sides. A rectangle with
    // a negative side gives 0, which gathers the coordinates at the centre instead of mirroring
    // the icon.
    const float m = std::max(0.0f, std::min(rect.width(), rect.height()));
    draw(IconCanvas{painter, rect.centre(), m, {icon_stroke_width, colour}}, icon);
}

}  // namespace sorvel::studio_ui
