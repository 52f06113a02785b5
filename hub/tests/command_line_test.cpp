// The hub's command line and window options.
#include "hub/command_line.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "hub/run_hub.hpp"

namespace sorvel::hub {
namespace {

// Pins down how the two hub switches are read from the argument list, and the window's starting
// values. The parsing tests run tables of argument lists against expected results. The capture
// switch is matched as a prefix with a value behind it, the review switch as a whole argument, and
// both are case-sensitive.
TEST(CapturePath, IsTheRestOfTheFirstCaptureArgument) {
    using Arguments = std::vector<std::string>;
    // An empty value is a path of "", not an absent one, and it still wins over a later argument.
    // Only the first "=" belongs to the switch, so "--capture-ui==a.png" gives "=a.png".
    const std::pair<Arguments, std::optional<std::string>> cases[] = {
        {{}, std::nullopt},
        {{"--hub-review"}, std::nullopt},
        {{"--capture-ui=shots/a.png"}, "shots/a.png"},
        {{"--capture-ui="}, ""},
        {{"x", "--capture-ui=first.png", "--capture-ui=second.png"}, "first.png"},
        {{"--capture-ui=", "--capture-ui=later.png"}, ""},
        {{"--capture-ui"}, std::nullopt},
        {{"--CAPTURE-UI=a.png"}, std::nullopt},
        {{" --capture-ui=a.png"}, std::nullopt},
        {{"--capture-ui==a.png"}, "=a.png"},
    };
    for (const auto& [arguments, path] : cases) {
        // Prints the argument list on failure, since the loop would not show which case broke.
        EXPECT_EQ(find_capture_path(arguments), path) << testing::PrintToString(arguments);
    }
}

TEST(ReviewSwitch, IsOneWholeArgumentInItsCase) {
    using Arguments = std::vector<std::string>;
    // The position in the list does not matter, but extra characters do: a trailing space, "=1" or
    // the switch's text inside another argument's value all count as absent.
    const std::pair<Arguments, bool> cases[] = {
        {{}, false},
        {{"--hub-review"}, true},
        {{"a", "b", "--hub-review"}, true},
        {{"--capture-ui=x.png", "--hub-review"}, true},
        {{"--HUB-REVIEW"}, false},
        {{"--Hub-review"}, false},
        {{"--hub-review=1"}, false},
        {{"--hub-reviews"}, false},
        {{"--hub-review "}, false},
        {{" --hub-review"}, false},
        {{"-hub-review"}, false},
        {{"--capture-ui=--hub-review"}, false},
    };
    for (const auto& [arguments, review] : cases) {
        EXPECT_EQ(has_review_switch(arguments), review) << testing::PrintToString(arguments);
    }
}

TEST(HubWindowOptions, NameTheHubAndItsSizes) {
    const ui::WindowOptions options = hub_window_options();
    EXPECT_EQ(options.app_name, "Sorvel Editor Hub");
    EXPECT_EQ(options.width, 1180.0f);
    EXPECT_EQ(options.height, 760.0f);
    EXPECT_EQ(options.min_width, 920.0f);
    EXPECT_EQ(options.min_height, 600.0f);
}

}  // namespace
}  // namespace sorvel::hub
