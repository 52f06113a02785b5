// Where the persisted user-interface state lives.
#include "ui/ui_state_file.hpp"

#include <gtest/gtest.h>

#include "core/platform/files.hpp"
#include "core/platform/user_folders.hpp"
#include "testing/base/scoped_environment.hpp"

namespace sorvel::ui {
namespace {

TEST(UiStateFile, LiesInAFolderNamedAfterTheApplicationInTheRoamingFolder) {
    test::ScopedEnvironment environment;
    environment.set("XDG_CONFIG_HOME", "/config/home");
    environment.set("APPDATA", "C:\\Users\\u\\AppData\\Roaming");
    const auto roaming = platform::roaming_app_data_folder();
    ASSERT_TRUE(roaming);
    EXPECT_EQ(ui_state_file("Sorvel Editor Hub"),
              platform::join_path(*roaming, "Sorvel Editor Hub/ui-state.ini"));
    EXPECT_FALSE(ui_state_file(""));
}

TEST(WindowPlacement, SectionTextAndReadingItBack) {
    const WindowPlacement placement{
        .x = -8, .y = 40, .width = 1400, .height = 900, .maximized = true};
    const std::string section = window_placement_section(placement);
    EXPECT_EQ(section, "[Sorvel][Window]\nPos=-8,40\nSize=1400,900\nMaximized=1\n");
    // Among the toolkit's sections, with Windows line ends too.
    const std::string state = "[Window][Studio settings]\nPos=60,60\nSize=820,600\n\n" + section +
                              "\n[Window][Debug##Default]\nPos=0,0\n";
    EXPECT_EQ(read_window_placement(state), placement);
    EXPECT_EQ(read_window_placement("[Sorvel][Window]\r\nPos=1,2\r\nSize=3,4\r\n"),
              (WindowPlacement{1, 2, 3, 4, false}));
}

TEST(WindowPlacement, IncompleteOrForeignSectionsGiveNone) {
    const char* texts[] = {
        "",
        "[Window][Main]\nPos=1,2\nSize=3,4\n",                 // the toolkit's, not ours
        "[Sorvel][Window]\nPos=1,2\n",                         // no size
        "[Sorvel][Window]\nSize=3,4\n",                        // no position
        "[Sorvel][Window]\nPos=1,2\nSize=0,4\n",               // no area
        "[Sorvel][Window]\nPos=1,2\nSize=3,x\n",               // not a number
        "[Sorvel][Window]\nPos=1;2\nSize=3,4\n",               // not a pair
        "[Sorvel][Window]\n[Window][A]\nPos=1,2\nSize=3,4\n",  // lines of another section
    };
    for (const char* text : texts) EXPECT_EQ(read_window_placement(text), std::nullopt) << text;
}

TEST(WindowPlacement, FittedWholeOntoTheScreenHoldingMostOfIt) {
    const ScreenArea screens[] = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
    const struct {
        WindowPlacement saved;
        WindowPlacement fitted;
    } cases[] = {
        {{100, 80, 1400, 900, false}, {100, 80, 1400, 900, false}},      // fits as it is
        {{-300, -50, 1400, 900, true}, {0, 0, 1400, 900, true}},         // off the top left
        {{1000, 500, 1400, 900, false}, {520, 140, 1400, 900, false}},   // over the edges
        {{2500, 100, 1180, 760, false}, {2020, 100, 1180, 760, false}},  // mostly on the second
        {{9000, 9000, 1180, 760, false}, {740, 280, 1180, 760, false}},  // a screen now gone
        {{0, 0, 2600, 1600, false}, {0, 0, 1920, 1040, false}},          // larger than the screen
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fit_to_screens(c.saved, screens), c.fitted) << c.saved.x << "," << c.saved.y;
    }
    EXPECT_EQ(fit_to_screens(cases[1].saved, {}), cases[1].saved);
    const ScreenArea none[] = {{0, 0, 0, 0}};
    EXPECT_EQ(fit_to_screens(cases[1].saved, none), cases[1].saved);
}

}  // namespace
}  // namespace sorvel::ui
