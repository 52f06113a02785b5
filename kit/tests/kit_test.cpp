// The kit's widgets in frames without a window: sizes, colours per state, the disabled scope, the
// hyperlink's opener, frames and spacing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/box.hpp"
#include "kit/buttons.hpp"
#include "kit/imgui_painter.hpp"
#include "kit/tests/frame_driver.hpp"
#include "kit/tests/test_palettes.hpp"
#include "kit/text.hpp"
#include "kit/theme_application.hpp"
#include "kit/widgets.hpp"
#include "look/accent_look.hpp"
#include "look/recording_painter.hpp"

namespace sorvel::studio_ui {
namespace {

// Each test gets a fresh fixture, with its own toolkit context and the Midnight theme applied, so
// mouse state and density changes don't carry over.
class Kit : public ::testing::Test {
protected:
    // Must stay above `context`: members are initialised in order of declaration, and the
    // reference binds to the driver's context.
    test::FrameDriver driver;
    ui::Context& context = driver.context;

    Kit() { apply_theme(context, test::midnight_theme()); }

    // Draws `draw` for a few frames (the toolkit settles hover a frame late) and gives the last
    // response.
    Response frames(int count, const std::function<Response()>& draw) {
        // Overwritten in every frame, so events of earlier frames, such as a click, are lost. A
        // test that wants a click has to ask for exactly the frame in which it happens.
        Response response;
        for (int i = 0; i < count; ++i) driver.frame([&] { response = draw(); });
        return response;
    }
};

// The same 42 that the next test finds around a label, here with a label of width 0.
TEST_F(Kit, AccentButtonWithEmptyLabelIs42Wide) {
    const Response r =
        frames(1, [&] { return show_accent_button(context, StudioIcon::Plus, "", true); });
    EXPECT_EQ(r.rect.width(), 42);
    EXPECT_EQ(r.rect.height(), 32);
}

TEST_F(Kit, AccentButtonIsLabelPlus42ByAtLeast32) {
    float label = 0;
    const Response r = frames(1, [&] {
        // Measured in the same frame that draws the button, so both use the same font and size.
        label = text_size(context, "Create and open", kit_label_points).x;
        return show_accent_button(context, StudioIcon::Plus, "Create and open", true);
    });
    EXPECT_GT(label, 0);
    EXPECT_FLOAT_EQ(r.rect.width(), label + 42);
    EXPECT_EQ(r.rect.height(), 32);
}

// One button taken through rest, hover, press and release. Every step starts from the state the
// previous one left, so the order matters.
TEST_F(Kit, AccentButtonFillsPerState) {
    const ThemePalette& p = midnight_palette();
    auto draw = [&] { return show_accent_button(context, StudioIcon::Play, "Open", true); };
    // Outside the 800 by 600 display, so nothing is hovered.
    driver.mouse_at(-100, -100);
    frames(2, draw);
    EXPECT_TRUE(driver.drew_colour(to_imcolour(p.accent)));
    // The label is dark on Midnight's light accent.
    EXPECT_TRUE(driver.drew_colour(to_imcolour(dark_label)));

    // The button is the first item of a window that starts at the origin, so this point lies on
    // it.
    driver.mouse_at(20, 20);
    const Response hovered = frames(3, draw);
    EXPECT_TRUE(hovered.hovered);
    EXPECT_TRUE(driver.drew_colour(to_imcolour(painted_fill(p.accent, p, ButtonState::hovered))));

    driver.mouse_down(true);
    const Response pressed = frames(2, draw);
    EXPECT_TRUE(pressed.pressed);
    EXPECT_TRUE(driver.drew_colour(to_imcolour(painted_fill(p.accent, p, ButtonState::pressed))));
    driver.mouse_down(false);
    // The toolkit reports a click in the frame where the mouse button comes up. A second frame
    // would overwrite the response with one that has no click.
    EXPECT_TRUE(frames(1, draw).clicked);
}

// Goes through the same hover, press and release that produce a click in the test above, so the
// only difference is the scope.
TEST_F(Kit, DisabledAccentButtonIgnoresHoverAndClicks) {
    const ThemePalette& p = midnight_palette();
    bool disabled_inside = false;
    auto draw = [&] {
        DisabledScope scope(true);
        // Read while the scope is alive, as the value changes back when the lambda returns.
        disabled_inside = ui_disabled();
        return show_accent_button(context, StudioIcon::Upload, "Install version", true);
    };
    driver.mouse_at(20, 20);
    Response r = frames(3, draw);
    EXPECT_TRUE(disabled_inside);
    EXPECT_FALSE(r.hovered);
    // A literal rather than a call to painted_fill, so the blend itself is tested; the gallery
    // expects the same value for Midnight.
    const ImU32 disabled_fill = to_imcolour(Rgba{0x3f, 0x3b, 0x66});
    EXPECT_TRUE(driver.drew_colour(disabled_fill));
    EXPECT_TRUE(driver.drew_colour(to_imcolour(half_strength(p.muted))));
    EXPECT_FALSE(driver.drew_colour(to_imcolour(p.accent)));
    driver.mouse_down(true);
    frames(2, draw);
    driver.mouse_down(false);
    EXPECT_FALSE(frames(1, draw).clicked);
    // Still the disabled fill after the press and release, so neither changed the look.
    EXPECT_TRUE(driver.drew_colour(disabled_fill));
    // Outside the scope the kit reads "enabled" again.
    driver.frame([&] {
        { DisabledScope scope(true); }
        // The scope ended at its own closing brace just before, within the same frame.
        disabled_inside = ui_disabled();
    });
    EXPECT_FALSE(disabled_inside);
}

// Only the accent is swapped; the rest of the theme stays Midnight. The label colour must
// therefore follow from the accent it lies on, not from the theme as a whole.
TEST_F(Kit, LightAccentGetsAWhiteLabel) {
    studio::Theme theme = test::midnight_theme();
    theme.accent = test::light_theme().accent;
    apply_theme(context, theme);
    frames(1, [&] { return show_accent_button(context, StudioIcon::Plus, "New project", true); });
    EXPECT_TRUE(driver.drew_colour(to_imcolour(white)));
    EXPECT_FALSE(driver.drew_colour(to_imcolour(dark_label)));
}

TEST_F(Kit, NavigationButtonSpansTheWidthAndShowsSelectionOnlyWhenSelected) {
    const StudioVisuals visuals = active_look(context).visuals;
    float available = 0;
    // Gives a drawing function for one selection state. `selected` is captured by value because
    // the parameter is gone by the time the returned lambda runs; the rest refers to locals of the
    // test, which live longer.
    auto draw = [&](bool selected) {
        return [&, selected] {
            // Taken before the button is added, when the full width of the line is still free.
            available = ImGui::GetContentRegionAvail().x;
            return show_icon_button(context, StudioIcon::Folder, "Projects", selected);
        };
    };
    driver.mouse_at(20, 20);
    const Response unselected = frames(3, draw(false));
    EXPECT_EQ(unselected.rect.width(), available);
    EXPECT_EQ(unselected.rect.height(), 30);
    EXPECT_TRUE(unselected.hovered);
    // Hovering must not look like being selected, and must not bring the general hovered fill
    // either.
    EXPECT_FALSE(driver.drew_colour(to_imcolour(visuals.selection_fill)));
    EXPECT_FALSE(driver.drew_colour(to_imcolour(visuals.hovered.fill)));

    frames(1, draw(true));
    EXPECT_TRUE(driver.drew_colour(to_imcolour(visuals.selection_fill)));
    EXPECT_TRUE(driver.drew_colour(to_imcolour(midnight_palette().accent)));
}

// Keeps its own copy of each address, since the view passed in need not outlive the call.
class FakeOpener final : public LinkOpener {
public:
    std::vector<std::string> opened;
    void open(std::string_view address) override { opened.emplace_back(address); }
    void show_folder(std::string_view) override {}
};

TEST_F(Kit, HyperlinkOpensItsAddressOnClick) {
    FakeOpener opener;
    auto draw = [&] {
        return show_hyperlink(context, "Read more", "https://example.com/news/1", opener);
    };
    driver.mouse_at(20, 20);
    const Response hovered = frames(3, draw);
    EXPECT_TRUE(hovered.hovered);
    EXPECT_EQ(ImGui::GetMouseCursor(), ImGuiMouseCursor_Hand);
    // Hovering changes the cursor but must not open anything yet.
    EXPECT_TRUE(opener.opened.empty());
    driver.mouse_down(true);
    frames(1, draw);
    driver.mouse_down(false);
    EXPECT_TRUE(frames(1, draw).clicked);
    // Comparing the whole list also checks the count: the address is opened once, not on both
    // press and release.
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"https://example.com/news/1"}));
}

// The width is the label plus 24 points of padding in all; compact density brings that to 20 and
// the height from 30 to 26. The label width is measured once and serves both, so the text size
// must not depend on density.
TEST_F(Kit, StandardButtonHasTheMinimumHeightAndPadding) {
    float label = 0;
    const Response r = frames(1, [&] {
        label = text_size(context, "Dismiss", 13).x;
        return show_button(context, "Dismiss");
    });
    EXPECT_EQ(r.rect.height(), 30);
    EXPECT_FLOAT_EQ(r.rect.width(), label + 24);
    // Applied between frames, so the next frame is laid out entirely with the new sizes.
    apply_compact_density(context);
    const Response compact = frames(1, [&] { return show_button(context, "Dismiss"); });
    EXPECT_EQ(compact.rect.height(), 26);
    EXPECT_FLOAT_EQ(compact.rect.width(), label + 20);
}

// The 8 is the gap the style already puts between two items. If the first ends at y 18, the second
// starts at 38.
TEST_F(Kit, SpaceAddsToTheGap) {
    float first_bottom = 0, second_top = 0;
    driver.frame([&] {
        ImGui::Dummy({10, 10});
        first_bottom = ImGui::GetItemRectMax().y;
        add_space(12);
        ImGui::Dummy({10, 10});
        second_top = ImGui::GetItemRectMin().y;
    });
    EXPECT_EQ(second_top - first_bottom, 8 + 12);
}

// With A points available outside, the inside offers A - 24. The minimum content width is then A -
// 26, and the margins bring the whole box to A - 2. The outline takes no room of its own: content
// starts 12 points in, not 13.
TEST_F(Kit, BoxWrapsItsContentWithMarginAndMinimumWidth) {
    ImVec2 outer_min, outer_max, content_min;
    float inner_available = 0, outer_available = 0;
    driver.frame([&] {
        outer_available = ImGui::GetContentRegionAvail().x;
        // The group exists to measure the box: after EndGroup the item rectangle covers everything
        // inside. The box has to be destroyed first, hence the inner braces.
        ImGui::BeginGroup();
        {
            Box box({.fill = {1, 2, 3},
                     .outline = Stroke{1, {4, 5, 6}},
                     .corner_radius = 7,
                     .margin = 12});
            inner_available = Box::available_width();
            box.set_min_content_width(inner_available - 2);
            // Narrower than the minimum width, so the box's width comes from the minimum and its
            // height, 20 + 24 = 44, from this item.
            ImGui::Dummy({50, 20});
            content_min = ImGui::GetItemRectMin();
        }
        ImGui::EndGroup();
        outer_min = ImGui::GetItemRectMin();
        outer_max = ImGui::GetItemRectMax();
    });
    EXPECT_EQ(inner_available, outer_available - 24);
    EXPECT_EQ(content_min.x - outer_min.x, 12);
    EXPECT_EQ(content_min.y - outer_min.y, 12);
    EXPECT_EQ(outer_max.x - outer_min.x, outer_available - 2);
    EXPECT_EQ(outer_max.y - outer_min.y, 20 + 24);
    // Colours used nowhere else in the frame, so finding them proves that the box drew its fill
    // and its outline.
    EXPECT_TRUE(driver.drew_colour(IM_COL32(1, 2, 3, 255)));
    EXPECT_TRUE(driver.drew_colour(IM_COL32(4, 5, 6, 255)));
}

// A box can know its size only after its content is laid out, yet its fill has to lie beneath that
// content. This checks the painting order for two levels.
TEST_F(Kit, BoxesNestAndPaintBehindTheirContent) {
    ImVec2 outer_min, outer_max, inner_min, inner_max;
    driver.frame([&] {
        ImGui::BeginGroup();
        {
            Box outer({.fill = {10, 10, 10}, .margin = 32});
            ImGui::BeginGroup();
            {
                Box inner({.fill = {20, 20, 20}, .outline = Stroke{1, {30, 30, 30}}, .margin = 12});
                show_label(context, "Inside");
            }
            ImGui::EndGroup();
            inner_min = ImGui::GetItemRectMin();
            inner_max = ImGui::GetItemRectMax();
        }
        ImGui::EndGroup();
        outer_min = ImGui::GetItemRectMin();
        outer_max = ImGui::GetItemRectMax();
    });
    EXPECT_EQ(inner_min.x - outer_min.x, 32);
    EXPECT_EQ(outer_max.y - inner_max.y, 32);
    // The inner fill lies over the outer one, and the text over both: drawn later, in the order
    // of the indices.
    const ImDrawList& list = *ImGui::GetDrawData()->CmdLists[0];
    // -1 means not found. The first check below requires the outer fill, and the strict order
    // after it then implies that the other two were found as well.
    int outer_at = -1, inner_at = -1, text_at = -1;
    // Goes through the indices rather than the vertices, because triangles are drawn in index
    // order wherever their vertices are stored.
    for (int i = 0; i < list.IdxBuffer.Size; ++i) {
        const ImU32 c = list.VtxBuffer[list.IdxBuffer[i]].col;
        if (c == IM_COL32(10, 10, 10, 255) && outer_at < 0) outer_at = i;
        if (c == IM_COL32(20, 20, 20, 255) && inner_at < 0) inner_at = i;
        if (c == to_imcolour(midnight_palette().text) && text_at < 0) text_at = i;
    }
    EXPECT_GE(outer_at, 0);
    EXPECT_LT(outer_at, inner_at);
    EXPECT_LT(inner_at, text_at);
}

TEST_F(Kit, SpinnerArcTurnsWithTime) {
    // Records shapes instead of drawing them, so this test needs no frame and can pass the times
    // directly.
    RecordingPainter a, b;
    const RectF square{{0, 0}, {30, 30}};
    paint_spinner(a, square, 0.25, white);
    paint_spinner(b, square, 0.5, white);
    ASSERT_EQ(a.shapes.size(), 1u);
    EXPECT_EQ(a.shapes[0].kind, PaintedShape::Kind::polyline);
    EXPECT_EQ(a.shapes[0].points.size(), 20u);
    EXPECT_EQ(a.shapes[0].stroke.width, 3);
    EXPECT_NE(a.shapes[0].points, b.shapes[0].points);
    for (Vec2f p : a.shapes[0].points) {
        // The points lie on a circle of radius 13 around the centre (15, 15). Half the stroke of 3
        // reaches 14.5, which stays inside the 30-point square.
        EXPECT_NEAR(std::hypot(p.x - 15, p.y - 15), 13, 1e-4);
    }
}

TEST_F(Kit, WrappingRowStartsANewLineWhenFull) {
    std::vector<float> ys;
    driver.frame([&] {
        WrappingRow row;
        // Two items take 80 % of the line and a third would need 120 %, so exactly the third has
        // to wrap.
        const float width = ImGui::GetContentRegionAvail().x * 0.4f;
        for (int i = 0; i < 3; ++i) {
            row.next(width);
            ImGui::Dummy({width, 10});
            ys.push_back(ImGui::GetItemRectMin().y);
        }
    });
    ASSERT_EQ(ys.size(), 3u);
    EXPECT_EQ(ys[0], ys[1]);
    EXPECT_GT(ys[2], ys[1]);
}

// Both widgets are closed at first, and the accent appears nowhere, which makes it a usable sign
// of an open one later. The click here goes to the combo; the next test opens the menu.
TEST_F(Kit, OpenComboAndMenuShowTheOpenOutline) {
    const ImU32 accent = to_imcolour(midnight_palette().accent);
    bool combo_open = false, menu_open = false;
    auto draw = [&] {
        combo_open = begin_combo(context, "Editor version", "1.2.0");
        // The end call belongs only to a begin that returned true, as with the toolkit's own
        // popups.
        if (combo_open) {
            ImGui::Selectable("1.2.0", true);
            end_combo();
        }
        menu_open = begin_menu_button(context, "More");
        if (menu_open) {
            ImGui::TextUnformatted("Show folder");
            end_menu_button();
        }
        return Response{};
    };
    driver.mouse_at(-100, -100);
    frames(2, draw);
    EXPECT_FALSE(combo_open);
    EXPECT_FALSE(driver.drew_colour(accent));

    // A click on the box opens its list.
    driver.mouse_at(40, 30);
    // Lets the hover settle before the press, or the toolkit might not yet count the mouse as
    // being over the box.
    frames(2, draw);
    driver.mouse_down(true);
    frames(1, draw);
    driver.mouse_down(false);
    // More than one frame after the release, since the popup and the open look may appear a frame
    // later than the click.
    frames(2, draw);
    EXPECT_TRUE(combo_open);
    EXPECT_TRUE(driver.drew_colour(accent));
}

// The button stands alone here, so it is the first item and a point near the window's corner hits
// it.
TEST_F(Kit, MenuButtonOpensItsMenuWithTheOpenOutline) {
    const ImU32 accent = to_imcolour(midnight_palette().accent);
    bool open = false;
    auto draw = [&] {
        open = begin_menu_button(context, "More");
        if (open) {
            ImGui::TextUnformatted("Show folder");
            end_menu_button();
        }
        return Response{};
    };
    driver.mouse_at(30, 30);
    frames(2, draw);
    EXPECT_FALSE(open);
    // The mouse is already over the button, so this also shows that hovering alone does not bring
    // the accent outline.
    EXPECT_FALSE(driver.drew_colour(accent));
    driver.mouse_down(true);
    frames(1, draw);
    driver.mouse_down(false);
    frames(2, draw);
    EXPECT_TRUE(open);
    EXPECT_TRUE(driver.drew_colour(accent));
}

}  // namespace
}  // namespace sorvel::studio_ui
