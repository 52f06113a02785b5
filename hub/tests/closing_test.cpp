// Closing the hub, however the window closes: a pending preferences change is saved as closing the
// settings window saves it, nothing else is written, and a running job is still cancelled.
#include <gtest/gtest.h>

#include "hub/create_hub_app.hpp"
#include "hub/hub_window.hpp"
#include "studio/preferences_store.hpp"
#include "testing/hub/studio_home_test.hpp"

namespace sorvel::hub {
namespace {

using namespace std::chrono_literals;

class Closing : public fixtures::StudioHomeTest<> {
protected:
    ui::Context context;

    // The hub as created, its preferences file then removed, so that a write shows.
    HubApp create(std::vector<std::string> arguments = {}) {
        HubApp app = create_hub_app(context, arguments, stand_ins.services());
        std::error_code error;
        std::filesystem::remove(preferences_file(), error);
        return app;
    }
    static std::filesystem::path preferences_file() {
        return sorvel::test::utf8_path(studio::preferences_path());
    }
};

TEST_F(Closing, APendingChangeIsSavedOnceAndNothingElseIsWritten) {
    struct Case {
        const char* name;
        bool review;
        bool open;
        bool pending;
        bool written;
    };
    for (const Case c : {Case{"a change just made in the open window", false, true, true, true},
                         Case{"the window open, nothing changed", false, true, false, false},
                         Case{"the window never opened", false, false, false, false},
                         Case{"review mode with a change", true, true, true, false}}) {
        SCOPED_TRACE(c.name);
        HubApp app = create(c.review ? std::vector<std::string>{"--hub-review"}
                                     : std::vector<std::string>{});
        app.settings_window.open = c.open;
        app.preferences.compact = true;
        if (c.pending) app.settings_window.pending = context.now() - 100ms;
        {
            HubWindow window(std::move(app));
            window.on_exit();
        }
        ASSERT_EQ(std::filesystem::exists(preferences_file()), c.written);
        if (!c.written) continue;
        const auto saved = studio::load_preferences();
        ASSERT_TRUE(saved) << saved.error();
        EXPECT_TRUE(saved->compact);
    }
}

TEST_F(Closing, TheSettingsWindowClosesWithItsStatus) {
    HubApp app = create();
    app.settings_window.open = true;
    app.settings_window.pending = context.now();
    close_hub_app(app);
    EXPECT_FALSE(app.settings_window.open);
    EXPECT_FALSE(app.settings_window.pending);
    EXPECT_EQ(app.settings_window.status, "Preferences saved");
    // In review mode the change stays pending and the status as it was.
    HubApp review = create({"--hub-review"});
    review.settings_window = {
        .status = "earlier", .pending = context.now(), .section = {}, .open = true};
    close_hub_app(review);
    EXPECT_FALSE(review.settings_window.open);
    EXPECT_TRUE(review.settings_window.pending);
    EXPECT_EQ(review.settings_window.status, "earlier");
}

TEST_F(Closing, AJobStillRunningIsCancelledWhenTheHubIsDropped) {
    HubApp app = create();
    ASSERT_TRUE(app.task);
    ASSERT_TRUE(stand_ins.job);
    {
        HubWindow window(std::move(app));
        window.on_exit();
        EXPECT_FALSE(*stand_ins.job->cancel);
    }
    EXPECT_TRUE(*stand_ins.job->cancel);
}

}  // namespace
}  // namespace sorvel::hub
