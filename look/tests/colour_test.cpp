// Colour mixing (single precision, truncated), luminance and contrast ratio.
#include <gtest/gtest.h>

#include "look/colour.hpp"
#include "look/palette.hpp"
#include "look/studio_style.hpp"

namespace sorvel::studio_ui {

// Checks the colour arithmetic against worked numbers: the mixes made from a palette, the contrast
// ratio of two colours, and the choice of base that follows from contrast with black. The tests
// share no state and compare mixed channels exactly, so a change of rounding shows up. The stream
// operator prints channels as numbers in failure messages. It sits outside the unnamed namespace
// because studio_style_test.cpp declares it too and links to this definition.
std::ostream& operator<<(std::ostream& out, Rgba c) {
    return out << '(' << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a)
               << ')';
}

namespace {

TEST(Mixes, MidnightValues) {
    const ThemePalette& p = midnight_palette();
    struct Case {
        const char* name;
        Rgba got;
        Rgba expected;
    };
    const Case cases[] = {
        {"selection fill", selection_fill(p), {59, 58, 96}},  // rounding would give 60
        {"hover fill", hover_fill(p), {46, 47, 76}},
        {"hover weak fill", hover_weak_fill(p), {41, 43, 68}},
        {"pressed fill", pressed_fill(p), {62, 60, 100}},
        {"hover outline", hover_outline(p), {107, 101, 168}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

// Border and accent weigh half each: 0.5 * 0 + 0.5 * 255 = 127.5, which must become 127, not 128.
TEST(Mixes, HalfWayIsTruncated) {
    ThemePalette p = midnight_palette();
    p.accent = white;
    p.border = black;
    EXPECT_EQ(hover_outline(p), (Rgba{127, 127, 127}));
}

TEST(Mixes, ClampedAndOpaque) {
    // 200 + 200 = 400 is clamped to 255, and the input alphas 7 and 9 give way to 255.
    EXPECT_EQ(mix(Rgba{200, 0, 10, 7}, 1.0f, Rgba{200, 0, 10, 9}, 1.0f), (Rgba{255, 0, 20, 255}));
    // -1 * 200 = -200 must stop at 0 instead of wrapping round in a byte.
    EXPECT_EQ(mix(Rgba{200, 0, 10}, -1.0f, Rgba{0, 0, 0}, 0.5f), (Rgba{0, 0, 0, 255}));
}

TEST(ContrastRatio, ExtremesAndSymmetry) {
    EXPECT_FLOAT_EQ(compute_contrast_ratio(black, white), 21.0f);
    EXPECT_FLOAT_EQ(compute_contrast_ratio(white, black), 21.0f);
    const Rgba colours[] = {black, white, midnight_palette().accent, {148, 148, 148}, {1, 2, 3}};
    for (Rgba a : colours) {
        EXPECT_EQ(compute_contrast_ratio(a, a), 1.0f) << a;
        for (Rgba b : colours)
            EXPECT_EQ(compute_contrast_ratio(a, b), compute_contrast_ratio(b, a));
    }
    // Text on panel of the Midnight colours, shown rounded to one decimal by the settings window.
    EXPECT_NEAR(compute_contrast_ratio(midnight_palette().text, midnight_palette().panel), 15.5f,
                0.05f);
    // Alpha plays no part.
    EXPECT_EQ(compute_contrast_ratio(Rgba{10, 20, 30, 0}, white),
              compute_contrast_ratio(Rgba{10, 20, 30, 255}, white));
}

TEST(BaseChoice, LightOnlyAboveLuminanceOfPointThree) {
    struct Case {
        Rgba background;
        bool light;
        float ratio;  // against black
    };
    // The ratio against black is (L + 0.05) / 0.05, so it reaches 7 at L = 0.3; greys 148 and 149
    // are the neighbours on either side.
    const Case cases[] = {
        {{148, 148, 148}, false, 6.92f},
        {{149, 149, 149}, true, 7.01f},
        {white, true, 21.0f},
        {black, false, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(takes_light_base(c.background), c.light) << c.background;
        EXPECT_NEAR(compute_contrast_ratio(c.background, black), c.ratio, 0.01f) << c.background;
    }
}

}  // namespace
}  // namespace sorvel::studio_ui
