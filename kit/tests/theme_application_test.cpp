// Applying a theme: the palette store, the toolkit style made from the look, and the compact
// density undone by the next application.
#include <gtest/gtest.h>

#include <imgui.h>

#include "kit/imgui_style.hpp"
#include "kit/tests/test_palettes.hpp"
#include "kit/theme_application.hpp"

namespace sorvel::studio_ui {
namespace {

// Each test applies a theme or whole preferences to a fresh ui::Context and reads the result back
// from the stored palette, the active look and ImGui's current style. expect_colour checks one
// style colour, and expect_gaps checks the measures that depend on density, gathered by gaps.
// Order matters throughout: compact density is laid over an applied theme, and the next theme
// application takes it away again.
const ThemePalette light_palette = test::preset_palette(2);

// Compares after to_imvec4, channel by channel and with alpha, and prints the colour's index on
// failure.
void expect_colour(ImGuiCol index, Rgba colour) {
    const ImVec4 got = ImGui::GetStyle().Colors[index];
    const ImVec4 want = to_imvec4(colour);
    EXPECT_FLOAT_EQ(got.x, want.x) << index;
    EXPECT_FLOAT_EQ(got.y, want.y) << index;
    EXPECT_FLOAT_EQ(got.z, want.z) << index;
    EXPECT_FLOAT_EQ(got.w, want.w) << index;
}

// The first two come from ImGui's style and the last two from the active look. Density has to
// change both together, or ImGui's widgets and those sized from the look would no longer match.
struct Gaps {
    ImVec2 item;
    ImVec2 frame;
    Vec2f button;
    float min_height;
};

Gaps gaps(ui::Context& context) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const Spacing& spacing = active_look(context).spacing;
    return {style.ItemSpacing, style.FramePadding, spacing.button_padding,
            spacing.min_interactive_height};
}

void expect_gaps(ui::Context& context, ImVec2 item, ImVec2 frame, Vec2f button, float height) {
    const Gaps g = gaps(context);
    EXPECT_EQ(g.item.x, item.x);
    EXPECT_EQ(g.item.y, item.y);
    EXPECT_EQ(g.frame.x, frame.x);
    EXPECT_EQ(g.frame.y, frame.y);
    EXPECT_EQ(g.button, button);
    EXPECT_EQ(g.min_height, height);
}

TEST(ApplyTheme, PaletteIsMidnightBeforeAnyTheme) {
    EXPECT_EQ(midnight_palette(), test::preset_palette(0));
    ui::Context context;
    EXPECT_EQ(load_active_palette(context), midnight_palette());
}

TEST(ApplyTheme, StoresThePaletteAndStylesTheToolkit) {
    ui::Context context;
    apply_theme(context, test::light_theme());
    EXPECT_EQ(load_active_palette(context), light_palette);

    // The light base: colours the look does not name are the stock light palette's.
    ImGuiStyle stock;
    // Fills only the local style, so the applied one stays as it is for the comparison.
    ImGui::StyleColorsLight(&stock);
    // A reference to the live style, so the checks after the second apply_theme see the new values
    // through it.
    const ImGuiStyle& style = ImGui::GetStyle();
    EXPECT_EQ(style.Colors[ImGuiCol_ModalWindowDimBg].w, stock.Colors[ImGuiCol_ModalWindowDimBg].w);
    EXPECT_EQ(style.Colors[ImGuiCol_PlotHistogram].x, stock.Colors[ImGuiCol_PlotHistogram].x);

    expect_colour(ImGuiCol_Text, light_palette.text);
    expect_colour(ImGuiCol_TextDisabled, light_palette.muted);
    expect_colour(ImGuiCol_WindowBg, light_palette.surface);
    expect_colour(ImGuiCol_Border, light_palette.border);
    expect_colour(ImGuiCol_FrameBg, light_palette.background);
    expect_colour(ImGuiCol_Button, light_palette.surface);
    expect_colour(ImGuiCol_Header, Rgba{0xd0, 0xdc, 0xf2});
    expect_colour(ImGuiCol_NavHighlight, light_palette.accent);
    EXPECT_EQ(style.WindowRounding, 10);
    EXPECT_EQ(style.PopupRounding, 8);
    EXPECT_EQ(style.FrameRounding, 7);
    EXPECT_EQ(style.WindowPadding.x, 16);
    EXPECT_EQ(style.IndentSpacing, 18);
    EXPECT_EQ(context.fonts().default_font().points, 14);

    // Applying the dark theme afterwards replaces every colour.
    apply_theme(context, test::midnight_theme());
    expect_colour(ImGuiCol_WindowBg, midnight_palette().surface);
    ImGuiStyle dark;
    ImGui::StyleColorsDark(&dark);
    EXPECT_EQ(style.Colors[ImGuiCol_PlotHistogram].x, dark.Colors[ImGuiCol_PlotHistogram].x);
}

// The last check would fail if apply_theme left any compact gap standing. Window padding is not
// part of the density and stays 16.
TEST(ApplyTheme, CompactThenRegularAgain) {
    ui::Context context;
    apply_theme(context, test::midnight_theme());
    expect_gaps(context, {8, 8}, {8, 8}, {12, 7}, 30);
    apply_compact_density(context);
    expect_gaps(context, {8, 6}, {8, 6}, {10, 5}, 26);
    EXPECT_EQ(ImGui::GetStyle().WindowPadding.x, 16);
    apply_theme(context, test::midnight_theme());
    expect_gaps(context, {8, 8}, {8, 8}, {12, 7}, 30);
}

// The theme resets the gaps, so compact has to be applied after it; in the other order the
// 26-point height would be lost.
TEST(ApplyPreferences, ZoomThemeThenCompactAndCompactOffUndoesIt) {
    ui::Context context;
    studio::Preferences preferences = studio::make_default_preferences();
    preferences.appearance.active = test::light_theme();
    preferences.ui_scale = 1.25f;
    preferences.compact = true;
    apply_preferences_to_interface(context, preferences);
    EXPECT_EQ(context.zoom(), 1.25f);
    EXPECT_EQ(load_active_palette(context), light_palette);
    expect_gaps(context, {8, 6}, {8, 6}, {10, 5}, 26);

    // Nothing reverses compact explicitly: applying the preferences again with it off lets the
    // theme restore the regular gaps.
    preferences.compact = false;
    preferences.ui_scale = 1.0f;
    apply_preferences_to_interface(context, preferences);
    EXPECT_EQ(context.zoom(), 1.0f);
    expect_gaps(context, {8, 8}, {8, 8}, {12, 7}, 30);
}

// ImGui makes a framed widget as high as its font plus the vertical padding on both sides. With
// the 14-point default font that is 14 + 2 * 8 = 30, and compact gives 14 + 2 * 6 = 26, the same
// heights as the look's minimum. A change to the font size therefore needs a matching change to
// the padding.
TEST(ApplyTheme, FrameWidgetsGetTheMinimumHeight) {
    ui::Context context;
    apply_theme(context, test::midnight_theme());
    const ImGuiStyle& style = ImGui::GetStyle();
    EXPECT_EQ(14 + 2 * style.FramePadding.y, 30);
    apply_compact_density(context);
    EXPECT_EQ(14 + 2 * style.FramePadding.y, 26);
}

}  // namespace
}  // namespace sorvel::studio_ui
