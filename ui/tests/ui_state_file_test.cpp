// Where the persisted user-interface state lives.
#include "ui/ui_state_file.hpp"

#include <gtest/gtest.h>

#include "core/platform/files.hpp"
#include "core/platform/user_folders.hpp"
#include "core/tests/scoped_environment.hpp"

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

}  // namespace
}  // namespace sorvel::ui
