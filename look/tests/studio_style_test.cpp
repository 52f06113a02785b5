// The look computed from a palette: the record of every named setting, the base, the spacing,
// and the accent button's colours.
#include <gtest/gtest.h>

#include "look/accent_look.hpp"
#include "look/palette.hpp"
#include "look/studio_style.hpp"
#include "studio/theme.hpp"

namespace sorvel::studio_ui {

// Checks the look built from a palette and the colours of the accent button. One test compares the
// whole Midnight style field by field with palette entries or literal numbers; the others cover
// the light base, the compact spacing, the label colour and the fill of each button state. Preset
// palettes come from the built-in themes by index, so reordering the themes changes what is
// tested. The stream operator declared here is defined in colour_test.cpp, and both files must be
// linked into one test program.
std::ostream& operator<<(std::ostream& out, Rgba c);

namespace {

// The palette of the built-in theme at `index` (0 Midnight, 1 Warm Dark, 2 Light).
ThemePalette preset_palette(std::size_t index) {
    return palette_of(studio::theme_presets()[index]);
}

// Set up during static initialisation, so theme_presets and palette_of may be called before main
// starts.
const ThemePalette light_palette = preset_palette(2);

TEST(StudioStyle, MidnightRecord) {
    const ThemePalette& p = midnight_palette();
    const StudioStyle style = compute_studio_style(p);
    const StudioVisuals& v = style.visuals;
    EXPECT_FALSE(v.light_base);
    EXPECT_EQ(v.text, p.text);
    EXPECT_EQ(v.weak_text, p.muted);
    EXPECT_EQ(v.noninteractive,
              (WidgetLook{p.background, p.panel, Stroke{1, p.border}, Stroke{1, p.muted}, 7.0f}));
    EXPECT_EQ(v.inactive,
              (WidgetLook{p.surface, p.surface, Stroke{1, p.border}, Stroke{1, p.text}, 7.0f}));
    // The literals are the results of hover_fill, hover_weak_fill and hover_outline for Midnight,
    // written out so that a change in the mixing fails here as well.
    EXPECT_EQ(
        v.hovered,
        (WidgetLook{
            {46, 47, 76}, Rgba{41, 43, 68}, Stroke{1, {107, 101, 168}}, Stroke{1, p.text}, 7.0f}));
    // The pressed outline and weak fill, and the open radius, stay the toolkit's.
    EXPECT_EQ(v.pressed,
              (WidgetLook{{62, 60, 100}, std::nullopt, std::nullopt, Stroke{1, p.text}, 7.0f}));
    // An open menu or combo box is told apart from an inactive widget by its accent outline and
    // its panel-coloured weak fill; the main fill is the same.
    EXPECT_EQ(v.open, (WidgetLook{p.surface, p.panel, Stroke{1, p.accent}, Stroke{1, p.text},
                                  std::nullopt}));
    EXPECT_EQ(v.selection_fill, (Rgba{59, 58, 96}));
    EXPECT_EQ(v.selection_outline, (Stroke{1, p.accent}));
    EXPECT_EQ(v.hyperlink, p.accent);
    EXPECT_EQ(v.faint_background, p.surface);
    EXPECT_EQ(v.extreme_background, p.background);
    EXPECT_EQ(v.window_fill, p.surface);
    EXPECT_EQ(v.window_outline, (Stroke{1, p.border}));
    EXPECT_EQ(v.window_corner_radius, 10);
    EXPECT_EQ(v.menu_corner_radius, 8);
    EXPECT_EQ(v.panel_fill, p.panel);

    // Spelled out instead of using default-constructed values, so that an edit to the defaults in
    // the header is noticed.
    EXPECT_EQ(style.text_sizes, (TextSizes{14, 13, 11.5f, 19, 13}));
    EXPECT_EQ(style.spacing, (Spacing{{8, 8}, {12, 7}, 30, 16, 18}));
}

TEST(StudioStyle, OnlyTheLightPresetTakesTheLightBase) {
    EXPECT_FALSE(compute_studio_style(preset_palette(0)).visuals.light_base);  // Midnight
    EXPECT_FALSE(compute_studio_style(preset_palette(1)).visuals.light_base);  // Warm Dark
}

TEST(StudioStyle, LightThemeTakesTheLightBase) {
    EXPECT_TRUE(compute_studio_style(light_palette).visuals.light_base);
    EXPECT_EQ(compute_studio_style(light_palette).visuals.selection_fill, (Rgba{0xd0, 0xdc, 0xf2}));
}

TEST(StudioStyle, CompactChangesOnlyGapPaddingAndHeight) {
    Spacing spacing;
    make_compact(spacing);
    // From the defaults, the vertical gap drops from 8 to 6, the padding from 12 by 7 to 10 by 5
    // and the height from 30 to 26; margin 16 and indent 18 stay.
    EXPECT_EQ(spacing, (Spacing{{8, 6}, {10, 5}, 26, 16, 18}));
}

TEST(AccentLook, LabelColourFollowsContrastWithWhite) {
    struct Case {
        Rgba accent;
        Rgba label;
    };
    // White is used while its contrast with the accent is at least 4.5, so 5.7 gives white and 2.7
    // gives the dark label.
    const Case cases[] = {
        {light_palette.accent, white},            // contrast about 5.7
        {midnight_palette().accent, dark_label},  // contrast about 2.7
        {black, white},
        {white, dark_label},
    };
    for (const Case& c : cases) EXPECT_EQ(primary_label_colour(c.accent), c.label) << c.accent;
    EXPECT_NEAR(compute_contrast_ratio(white, light_palette.accent), 5.7f, 0.05f);
    EXPECT_NEAR(compute_contrast_ratio(white, midnight_palette().accent), 2.7f, 0.05f);
}

TEST(AccentLook, LabelIsWhiteUpToLuminanceOfAboutPointOneEightThree) {
    // Greys either side of the 4.5 threshold (luminance 0.1833).
    EXPECT_EQ(primary_label_colour(Rgba{118, 118, 118}), white);
    // One grey step crosses the limit: white has a contrast of about 4.54 with 118 but about 4.48
    // with 119.
    EXPECT_EQ(primary_label_colour(Rgba{119, 119, 119}), dark_label);
}

TEST(AccentLook, PaintedFillPerState) {
    const ThemePalette& p = midnight_palette();
    const Rgba f = p.accent;
    EXPECT_EQ(painted_fill(f, p, ButtonState::idle), f);
    EXPECT_EQ(painted_fill(f, p, ButtonState::disabled), mix(f, 0.3f, p.panel, 0.7f));
    // The check above would still pass if mix itself changed, since both sides call it; this
    // literal would not.
    EXPECT_EQ(painted_fill(f, p, ButtonState::disabled), (Rgba{0x3f, 0x3b, 0x66}));
    EXPECT_EQ(painted_fill(f, p, ButtonState::pressed), mix(f, 0.8f, p.background, 0.2f));
    EXPECT_EQ(painted_fill(f, p, ButtonState::hovered), mix(f, 0.9f, p.text, 0.1f));
}

TEST(AccentLook, HalfStrengthIsHalfTransparent) {
    // 255 / 2 = 127.5 becomes 128, and 3 / 2 = 1.5 becomes 2 below, whereas mix truncates. The
    // colour channels are not scaled by the alpha.
    EXPECT_EQ(half_strength(midnight_palette().muted), (Rgba{0xa4, 0xaf, 0xc6, 128}));
    EXPECT_EQ(half_strength(Rgba{1, 2, 3, 3}), (Rgba{1, 2, 3, 2}));
}

}  // namespace
}  // namespace sorvel::studio_ui
