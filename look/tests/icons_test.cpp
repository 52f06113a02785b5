// Icon geometry through the recording painter.
#include <gtest/gtest.h>

#include <cmath>

#include "look/icons.hpp"
#include "look/recording_painter.hpp"

namespace sorvel::studio_ui {
namespace {

using Kind = PaintedShape::Kind;
// Three different channel values, so that swapped channels cannot compare equal.
constexpr Rgba colour{10, 20, 30};

// A fresh painter for each call, so the indices into the result count from the icon's own first
// shape, in the order it was painted.
std::vector<PaintedShape> painted(RectF rect, StudioIcon icon) {
    RecordingPainter painter;
    paint_icon(painter, rect, icon, colour);
    return painter.shapes;
}

// Lets a loop visit the icons by number; this relies on the enumerators running from 0 to
// studio_icon_count - 1.
StudioIcon icon_number(int n) {
    return static_cast<StudioIcon>(n);
}

// The size check guards the indexing of `expected` below. Its failure leaves only this helper, so
// the calling test carries on with its next check.
void expect_points_near(const std::vector<Vec2f>& actual, const std::vector<Vec2f>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4f) << i;
    }
}

TEST(Icons, EveryKindDrawsInItsColourWithFixedStrokes) {
    for (int n = 0; n < studio_icon_count; ++n) {
        const auto shapes = painted({{0, 0}, {100, 100}}, icon_number(n));
        ASSERT_FALSE(shapes.empty()) << n;
        for (const PaintedShape& s : shapes) {
            EXPECT_EQ(s.stroke.colour, colour) << n;
            // Filled shapes are recorded with stroke width 0, and their fill colour is kept in the
            // stroke's colour, which is why one colour check covers both sorts.
            const bool filled = s.kind == Kind::filled_disc || s.kind == Kind::filled_triangle ||
                                s.kind == Kind::filled_rect;
            EXPECT_EQ(s.stroke.width, filled ? 0.0f : 1.4f) << n;
        }
    }
}

TEST(Icons, ShapesInUnitsOfTheSquare) {
    // M = 100, centre (50, 50).
    const auto chevron = painted({{0, 0}, {100, 100}}, StudioIcon::ChevronLeft);
    ASSERT_EQ(chevron.size(), 1u);
    EXPECT_EQ(chevron[0].kind, Kind::polyline);
    // Offsets from the centre are fractions of M: 66 = 50 + 0.16 * 100 and 20 = 50 - 0.30 * 100.
    expect_points_near(chevron[0].points, {{66, 20}, {34, 50}, {66, 80}});
    const auto refresh = painted({{0, 0}, {100, 100}}, StudioIcon::Refresh);
    ASSERT_EQ(refresh.size(), 3u);
    EXPECT_EQ(refresh[0].kind, Kind::circle_outline);
    EXPECT_FLOAT_EQ(refresh[0].radius, 29.0f);
    expect_points_near(refresh[2].points, {{19, 50}, {48, 50}});
    // Corner radii are points and do not scale.
    const auto window = painted({{0, 0}, {100, 100}}, StudioIcon::Window);
    EXPECT_EQ(window[0].kind, Kind::rect_outline);
    expect_points_near({window[0].rect.min, window[0].rect.max}, {{12, 20}, {88, 80}});
    EXPECT_EQ(window[0].radius, 2.0f);
    // Selection: the outline, then four corner squares top left, top right, bottom left, bottom
    // right.
    const auto selection = painted({{0, 0}, {100, 100}}, StudioIcon::Selection);
    ASSERT_EQ(selection.size(), 5u);
    // The corner squares have side 0.16 M: the left column starts at 12, the right one runs from
    // 72 to 88.
    EXPECT_FLOAT_EQ(selection[1].rect.min.x, 12);
    EXPECT_FLOAT_EQ(selection[2].rect.min.x, 72);
    EXPECT_FLOAT_EQ(selection[3].rect.min.y, 72);
    EXPECT_FLOAT_EQ(selection[4].rect.max.x, 88);
}

TEST(Icons, WideRectangleUsesItsHeightAndStaysCentred) {
    // M is the shorter side, 100, and the centre is (150, 50), so the plus reaches from 150 - 32 =
    // 118 to 150 + 32 = 182. The square from x = 100 to 200 has the same M and centre and must
    // give identical shapes.
    const auto wide = painted({{0, 0}, {300, 100}}, StudioIcon::Plus);
    const auto square = painted({{100, 0}, {200, 100}}, StudioIcon::Plus);
    EXPECT_EQ(wide, square);
    ASSERT_EQ(wide.size(), 2u);
    expect_points_near(wide[0].points, {{118, 50}, {182, 50}});
}

TEST(Icons, EmptyRectangleCollapsesToItsCentre) {
    for (int n = 0; n < studio_icon_count; ++n) {
        // Here M is 0, so every offset vanishes and only the centre (40, 30) remains. The corner
        // radius of rectangles is not compared with 0, since it is in points and does not shrink
        // with M.
        for (const PaintedShape& s : painted({{40, 30}, {40, 30}}, icon_number(n))) {
            for (Vec2f p : s.points) EXPECT_EQ(p, (Vec2f{40, 30})) << n;
            if (s.kind == Kind::filled_rect || s.kind == Kind::rect_outline) {
                EXPECT_EQ(s.rect, (RectF{{40, 30}, {40, 30}})) << n;
            } else if (s.kind == Kind::circle_outline || s.kind == Kind::filled_disc) {
                EXPECT_EQ(s.radius, 0.0f) << n;
            }
            // Stroke width is also independent of M: an outline keeps 1.4 even when its shape has
            // collapsed to a point.
            if (s.stroke.width != 0) {
                EXPECT_EQ(s.stroke.width, 1.4f) << n;
            }
        }
    }
}

TEST(Icons, PictureAndPageDrawWhatLandscapeAndDocumentDraw) {
    // Neither square nor at the origin (45 by 32), so the pairs must agree in scaling and centring
    // too.
    const RectF rect{{3, 5}, {48, 37}};
    EXPECT_EQ(painted(rect, StudioIcon::Picture), painted(rect, StudioIcon::Landscape));
    EXPECT_EQ(painted(rect, StudioIcon::Page), painted(rect, StudioIcon::Document));
    // The pairs draw alike but stay separate enumerators, 8 apart; these numbers must hold for
    // code that turns an integer into an icon, as icon_number does.
    EXPECT_EQ(static_cast<int>(StudioIcon::Picture), 23);
    EXPECT_EQ(static_cast<int>(StudioIcon::Page), 26);
    EXPECT_EQ(static_cast<int>(StudioIcon::Landscape), 15);
    EXPECT_EQ(static_cast<int>(StudioIcon::Document), 18);
}

TEST(Icons, GlobeEllipseIsAClosedPathOnItsRadii) {
    const auto globe = painted({{0, 0}, {100, 100}}, StudioIcon::Globe);
    ASSERT_EQ(globe.size(), 3u);
    const PaintedShape& ellipse = globe[2];
    EXPECT_EQ(ellipse.kind, Kind::closed_outline);
    // Enough points for the outline to pass as a curve; the loop below would also accept a very
    // coarse polygon with its corners on the ellipse.
    ASSERT_GE(ellipse.points.size(), 16u);
    for (Vec2f p : ellipse.points) {
        // Dividing by the half-axes, 16 across and 34 down, maps the ellipse onto the unit circle:
        // (66, 50) gives 1 + 0 = 1.
        const float dx = (p.x - 50) / 16, dy = (p.y - 50) / 34;
        EXPECT_NEAR(dx * dx + dy * dy, 1.0f, 1e-4f);
    }
}

}  // namespace
}  // namespace sorvel::studio_ui
