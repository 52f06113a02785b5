// The projects page's review scenarios on the test display, pinned with pixel probes: cards with
// an enabled and two disabled "Open", the empty-state card, filtering searches, the open "More"
// menu and the create window's confirmation with and without an installation.
#include <gtest/gtest.h>

#include <map>

#include "look/palette.hpp"
#include "testing/base/scoped_environment.hpp"
#include "testing/base/scratch_folder.hpp"
#include "testing/hub/probe_colour.hpp"
#include "testing/hub/scenario_shots.hpp"
#include "testing/hub/studio_fixture.hpp"
#include "testing/images/decode_image.hpp"
#include "testing/scenarios/projects_scenarios.hpp"
#include "testing/scenarios/scenarios.hpp"
#include "testing/window/stepped_time.hpp"

namespace sorvel::hub {
namespace {

using fixtures::probe_colour;

TEST(ProjectsPageCaptures, ShowTheCardsSearchMenuAndCreateWindow) {
    test::ScratchFolder scratch;
    test::ScopedEnvironment environment;
    fixtures::write_studio_fixture(scratch.path("studio"), "midnight");
    environment.set("SORVEL_STUDIO_HOME", scratch.path("studio"));
    std::map<std::string, ui::RgbaImage> shots;
    for (const std::string_view scenario : fixtures::projects_scenario_names) {
        const std::string path = scratch.path(std::string(scenario) + ".png");
        test::SteppedTime time;
        const ui::FrameDriver driver = time.driver();
        const auto ran = fixtures::run_scenario(scenario, path, &driver);
        ASSERT_TRUE(ran) << ran.error();
        auto image = test::decode_image(scratch.read(std::string(scenario) + ".png"));
        ASSERT_TRUE(image) << scenario;
        shots.emplace(scenario, std::move(*image));
    }
    const studio_ui::ThemePalette& palette = studio_ui::midnight_palette();
    const std::uint32_t accent = probe_colour(palette.accent);
    const std::uint32_t panel = probe_colour(palette.panel);
    const std::uint32_t background = probe_colour(palette.background);
    auto at = [&](const char* shot, std::uint32_t x, std::uint32_t y) {
        return test::pixel_at(shots.at(shot), x, y);
    };

    // "Open" below its label on each card: enabled only on the first (pinned and installed).
    EXPECT_EQ(at("projects-cards", 1090, 258), accent);
    EXPECT_NE(at("projects-cards", 1090, 375), accent);  // pinned to a missing version
    EXPECT_EQ(at("projects-cards", 1090, 492), at("projects-cards", 1090, 375));  // no pin
    // Three cards, then the page's background.
    EXPECT_EQ(at("projects-cards", 700, 350), panel);
    EXPECT_EQ(at("projects-cards", 700, 600), background);
    // The search leaves one card.
    EXPECT_EQ(at("projects-search", 700, 230), panel);
    EXPECT_EQ(at("projects-search", 700, 350), background);
    // ... and so does a prefix ending in Σ, over a fourth card titled with the whole word.
    EXPECT_EQ(at("projects-search-sigma", 700, 230), panel);
    EXPECT_EQ(at("projects-search-sigma", 700, 350), background);
    // The empty state's card, whatever the search text.
    EXPECT_EQ(at("projects-empty", 700, 320), panel);
    EXPECT_EQ(at("projects-empty", 700, 400), background);
    // The menu below the first card's "More" reaches past the cards' right edge.
    EXPECT_EQ(at("projects-cards", 1160, 300), background);
    EXPECT_EQ(at("projects-menu", 1160, 300), probe_colour(palette.surface));
    EXPECT_EQ(at("projects-menu", 700, 350), panel);
    // ... and opens left of "More" far enough to end inside the window.
    EXPECT_EQ(at("projects-menu", 995, 300), probe_colour(palette.surface));
    // A folder longer than its row wraps before the buttons, so the first card grows.
    EXPECT_EQ(at("projects-cards", 700, 305), background);
    EXPECT_EQ(at("projects-long", 700, 305), panel);
    // "Create and open" needs a chosen version.
    EXPECT_EQ(at("create-two", 480, 556), accent);
    EXPECT_NE(at("create-none", 480, 556), accent);
}

}  // namespace
}  // namespace sorvel::hub
