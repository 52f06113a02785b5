// The hub's window at the largest interface scale in the smallest window (920 x 600 pixels at
// 1.6) and at the smallest scale, captured on the test display and pinned with pixel probes:
// buttons whole, windows inside the hub's window, the menu above its button, outlines whole.
#include <gtest/gtest.h>

#include <vector>

#include "look/palette.hpp"
#include "testing/hub/scenario_shots.hpp"

namespace sorvel::hub {
namespace {

using fixtures::probe_colour;

constexpr std::string_view shot_names[] = {"status@920x600@1.6", "create-two@920x600@1.6",
                                           "settings@920x600@1.6", "projects-menu-last@920x600@1.6",
                                           "settings@0.8"};

TEST(HubLayoutCaptures, SmallWindowAtTheLargestScaleKeepsEverythingWhole) {
    const fixtures::ScenarioShots shots(shot_names);
    for (const std::string_view name : shot_names) {
        ASSERT_TRUE(shots.has(name)) << name;
        const bool small = name.find("920x600") != std::string_view::npos;
        EXPECT_EQ(shots.image(name).width, small ? 920u : 1180u) << name;
        EXPECT_EQ(shots.image(name).height, small ? 600u : 760u) << name;
    }
    const studio_ui::ThemePalette& palette = studio_ui::midnight_palette();
    const std::uint32_t accent = probe_colour(palette.accent);
    const std::uint32_t background = probe_colour(palette.background);
    const std::uint32_t panel = probe_colour(palette.panel);
    auto at = [&](std::string_view shot, std::uint32_t x, std::uint32_t y) {
        return shots.at(shot, x, y);
    };

    // "Dismiss" whole beside the wrapped status text: its fill at both ends, the page after it.
    EXPECT_EQ(at("status@920x600@1.6", 762, 232), at("status@920x600@1.6", 840, 232));
    EXPECT_NE(at("status@920x600@1.6", 840, 232), background);
    EXPECT_EQ(at("status@920x600@1.6", 880, 232), background);
    // "New project" whole on the line below the search field.
    EXPECT_EQ(at("status@920x600@1.6", 592, 385), accent);
    EXPECT_EQ(at("status@920x600@1.6", 735, 385), accent);
    // The side panel's version line keeps a margin: the panel's fill below it.
    EXPECT_EQ(at("status@920x600@1.6", 40, 590), panel);

    // "Create and open" whole inside the create window, whose bottom edge is inside the hub's.
    EXPECT_EQ(at("create-two@920x600@1.6", 120, 548), accent);
    EXPECT_EQ(at("create-two@920x600@1.6", 300, 548), accent);
    EXPECT_EQ(at("create-two@920x600@1.6", 450, 590), at("create-two@920x600@1.6", 700, 310));

    // The settings window fills the hub's window: its own fill at both sides, where the side
    // panel and the page would show otherwise, and its footer's separator above the bottom.
    const std::uint32_t settings_fill = at("settings@920x600@1.6", 450, 150);
    EXPECT_NE(settings_fill, panel);
    EXPECT_EQ(at("settings@920x600@1.6", 8, 300), settings_fill);
    EXPECT_EQ(at("settings@920x600@1.6", 905, 300), settings_fill);
    EXPECT_NE(at("settings@920x600@1.6", 450, 538), settings_fill);

    // The last card's menu opens upward: its surface above "More", none below it.
    EXPECT_EQ(at("projects-menu-last@920x600@1.6", 880, 300), probe_colour(palette.surface));
    EXPECT_EQ(at("projects-menu-last@920x600@1.6", 880, 450), background);

    // At the smallest scale the settings window keeps its default size in the hub's window.
    EXPECT_EQ(at("settings@0.8", 1175, 380), background);
}

// Walking right along row `y` from `x` over the box's `fill`: the first other pixel, which is the
// box's right outline when the outline is whole.
std::uint32_t colour_after_fill(const fixtures::ScenarioShots& shots, std::string_view shot,
                                std::uint32_t x, std::uint32_t y, std::uint32_t fill) {
    const std::uint32_t width = shots.image(shot).width;
    while (x + 1 < width && shots.at(shot, x, y) == fill) ++x;
    return shots.at(shot, x, y);
}

struct OutlineProbe {
    std::string_view shot;
    std::uint32_t x = 0;  // inside the box, right of its content
    std::uint32_t y = 0;
    bool project_card = true;  // filled with `panel`; the other outlined boxes with `surface`
};

// At a fractional scale the page's clip ended up to two pixels short of its right edge, where
// the cards' outlines lie.
constexpr OutlineProbe outline_probes[] = {
    {"projects-long@0.8", 1140, 230},
    {"projects-long@920x600@0.8", 880, 230},
    {"versions-two@0.8", 1140, 230, false},
    {"settings-projects@0.8", 875, 250, false},
};

TEST(HubLayoutCaptures, OutlinedBoxesKeepTheirRightEdgeAtTheSmallestScale) {
    std::vector<std::string_view> names;
    for (const OutlineProbe& probe : outline_probes) names.push_back(probe.shot);
    const fixtures::ScenarioShots shots(names);
    const studio_ui::ThemePalette& palette = studio_ui::midnight_palette();
    const std::uint32_t background = probe_colour(palette.background);
    for (const OutlineProbe& probe : outline_probes) {
        ASSERT_TRUE(shots.has(probe.shot)) << probe.shot;
        const std::uint32_t fill =
            probe_colour(probe.project_card ? palette.panel : palette.surface);
        ASSERT_EQ(shots.at(probe.shot, probe.x, probe.y), fill) << probe.shot;
        const std::uint32_t edge = colour_after_fill(shots, probe.shot, probe.x, probe.y, fill);
        EXPECT_NE(edge, background) << probe.shot;
    }
}

}  // namespace
}  // namespace sorvel::hub
