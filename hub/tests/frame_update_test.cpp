// The frame update: focus regained, delivery outcomes, the live preference reload and the
// frames it asks for.
#include <gtest/gtest.h>

#include "hub/create_hub_app.hpp"
#include "hub/page_box.hpp"
#include "hub/update_frame.hpp"
#include "kit/theme_application.hpp"
#include "studio/preferences_store.hpp"
#include "testing/base/scoped_environment.hpp"
#include "testing/base/scratch_folder.hpp"
#include "testing/hub/hub_frames.hpp"
#include "testing/hub/stand_ins.hpp"
#include "testing/hub/studio_home_test.hpp"

namespace sorvel::hub {
namespace {

using namespace std::chrono_literals;
namespace outcome = delivery::delivery_outcome;

// Joins the scripted services of the base fixture to a hub whose frames run without a window. Two
// separate times are in play: `frames.now` dates the frames and their repaint deadlines, while
// `clock_now` is what the hub reads through its services. Moving one leaves the other where it
// was, so a test must move the one its check depends on.
class FrameUpdate : public fixtures::StudioHomeTest<> {
protected:
    fixtures::HubFrames frames;
    platform::MonotonicInstant clock_now = platform::monotonic_now();

    HubApp create(std::vector<std::string> arguments = {}) {
        HubServices services = stand_ins.services();
        // The lambda reads the member at each call, so adding to `clock_now` moves the hub's time
        // after creation. It holds `this`, so an app must not use its clock after the fixture is
        // gone; the tests keep theirs as locals.
        services.clock = [this] { return clock_now; };
        return create_hub_app(frames.context, arguments, std::move(services));
    }
};

TEST_F(FrameUpdate, RegainingFocusReadsTheLibraryOnceAndScans) {
    HubApp app = create();
    // Creation itself loads and scans once, so the counts below start from 1, not 0.
    ASSERT_EQ(stand_ins.loads, 1);
    ASSERT_EQ(stand_ins.scans, 1);
    // Put on disk only after creation, so the project can reach the app through the reload alone.
    stand_ins.library_on_disk->projects = {{"/p/a", "A", std::nullopt}};
    // The first focused frame counts as regaining focus; staying focused does not.
    for (bool focused : {false, true, true, true}) frames.frame(app, focused);
    // One change from unfocused to focused in four frames: 1 + 1 = 2.
    EXPECT_EQ(stand_ins.loads, 2);
    EXPECT_EQ(stand_ins.scans, 2);
    EXPECT_EQ(app.library.projects.size(), 1u);
    // Away and back: once more.
    for (bool focused : {false, false, true, true}) frames.frame(app, focused);
    EXPECT_EQ(stand_ins.loads, 3);
    EXPECT_TRUE(app.was_focused);
}

TEST_F(FrameUpdate, AFailedReloadKeepsTheLibraryAndScansNothing) {
    stand_ins.library_on_disk->projects = {{"/p/a", "A", std::nullopt}};
    HubApp app = create();
    // With no library to hand out, the next load fails. It still counts as a load, but the scan
    // that would follow is skipped and the project read at creation stays.
    stand_ins.library_on_disk.reset();
    take_focus(app, true);
    EXPECT_EQ(stand_ins.loads, 2);
    EXPECT_EQ(stand_ins.scans, 1);
    EXPECT_EQ(app.library.projects.size(), 1u);
}

TEST_F(FrameUpdate, ReviewModeNeverReloadsOnFocus) {
    HubApp app = create({"--hub-review"});
    // Two changes to focused, each of which would reload outside review mode. The single load is
    // the one made at creation.
    for (bool focused : {true, false, true}) take_focus(app, focused);
    EXPECT_EQ(stand_ins.loads, 1);
    EXPECT_EQ(stand_ins.scans, 0);
}

TEST_F(FrameUpdate, NothingArrivedChangesNothing) {
    HubApp app = create();
    ASSERT_TRUE(app.task);
    // The job's promise has no value yet, so this must return without waiting and leave the task
    // in place.
    take_delivery_outcome(app);
    EXPECT_TRUE(app.task);
    EXPECT_TRUE(app.status.empty());
}

TEST_F(FrameUpdate, AnInstallWhoseRegistrationFailsShowsItsTextAndStillFillsTheVersion) {
    HubApp app = create();
    // Set after creation, so the start-up scan missed it and only the scan that follows the
    // install can supply 0.4.0.
    stand_ins.found = {{"0.4.0", "/e/d", "preview"}};
    stand_ins.register_error =
        "Choose a complete Sorvel Editor installation with valid version "
        "metadata";
    // A handle of the test's own, since the flag is read after the task has been dropped.
    const auto cancel = stand_ins.job->cancel;
    stand_ins.job->outcome.set_value(outcome::Installed{"/e/d"});
    take_delivery_outcome(app);
    EXPECT_FALSE(app.task);
    EXPECT_TRUE(cancel->load());  // dropped first
    EXPECT_EQ(stand_ins.registrations, 1);
    EXPECT_EQ(app.status, *stand_ins.register_error);
    EXPECT_EQ(app.new_project_version, "0.4.0");
}

TEST_F(FrameUpdate, AnInstallKeepsAChosenVersion) {
    // Set before creation, so the hub starts with 0.1.0 in its library. The later scan finds
    // 0.4.0, which must not replace it.
    stand_ins.library_on_disk->installations = {{"0.1.0", "/e/a", "stable"}};
    HubApp app = create();
    stand_ins.found = {{"0.4.0", "/e/d", "preview"}};
    stand_ins.job->outcome.set_value(outcome::Installed{"/e/d"});
    take_delivery_outcome(app);
    EXPECT_EQ(app.status, "Editor installed and ready");
    EXPECT_EQ(app.new_project_version, "0.1.0");
}

TEST_F(FrameUpdate, ACatalogueReplacesTheStoredOneWholeAndAFailureKeepsIt) {
    HubApp app = create();
    // Differs from the received catalogue in product and news, so anything merged or left over
    // would break the equality below.
    app.catalog = studio::Catalog{.schema = 1, .product = "old", .releases = {}, .news = {{}, {}}};
    const studio::Catalog received{
        .schema = 1, .product = "SorvelEditor", .releases = {}, .news = {{"N", "d", "b", {}}}};
    stand_ins.job->outcome.set_value(outcome::Catalog{received});
    take_delivery_outcome(app);
    EXPECT_EQ(app.catalog, received);
    EXPECT_EQ(app.status, "Release catalogue is up to date");

    // A promise takes a value only once, so the second outcome needs a job of its own.
    fixtures::JobControl failing;
    app.task.emplace(failing.task());
    failing.outcome.set_value(outcome::Failed{"Release service unavailable.  Try again."});
    take_delivery_outcome(app);
    EXPECT_FALSE(app.task);
    EXPECT_EQ(app.status, "Release service unavailable.  Try again.");
    EXPECT_EQ(app.catalog, received);
}

TEST_F(FrameUpdate, ChangedPreferencesAreReloadedAtMostOnceASecondAndNotWhileSettingsAreOpen) {
    HubApp app = create();
    ASSERT_EQ(app.preferences.ui_scale, 1.0f);
    studio::Preferences changed = app.preferences;
    changed.ui_scale = 1.25f;
    ASSERT_TRUE(studio::save_preferences(changed));

    clock_now += 500ms;
    reload_changed_preferences(app, frames.context);
    EXPECT_EQ(app.preferences.ui_scale, 1.0f);  // less than a second since the last look

    app.settings_window.open = true;
    // Now 1.5 s after creation, so the open settings window is all that holds the reload back.
    clock_now += 1s;
    reload_changed_preferences(app, frames.context);
    EXPECT_EQ(app.preferences.ui_scale, 1.0f);  // paused while the settings window is open

    app.settings_window.open = false;
    // The clock has not moved since the paused call. This reload therefore also shows that a
    // paused call does not use up the second; otherwise the change would have to wait again.
    reload_changed_preferences(app, frames.context);
    EXPECT_EQ(app.preferences.ui_scale, 1.25f);
    // The new scale must reach the context as well as the stored preferences.
    EXPECT_EQ(frames.context.zoom(), 1.25f);
}

// A reload that changes only the colours still asks for a frame, without any input.
TEST_F(FrameUpdate, AReloadAsksForAFrame) {
    HubApp app = create();
    studio::Preferences changed = app.preferences;
    changed.compact = !changed.compact;
    ASSERT_TRUE(studio::save_preferences(changed));
    frames.context.begin_frame(frames.now, {});
    // No request is pending at this point, so the deadline found below comes from the reload.
    ASSERT_FALSE(frames.context.repaint_deadline());
    clock_now += 2s;
    reload_changed_preferences(app, frames.context);
    ASSERT_EQ(app.preferences.compact, changed.compact);
    ASSERT_TRUE(frames.context.repaint_deadline());
    // `frames.now` has not moved, so a deadline no later than it means at once.
    EXPECT_LE(*frames.context.repaint_deadline(), frames.now);
}

TEST_F(FrameUpdate, ReviewModeDoesNotFollowThePreferencesFile) {
    HubApp app = create({"--hub-review"});
    studio::Preferences changed = app.preferences;
    changed.ui_scale = 1.25f;
    ASSERT_TRUE(studio::save_preferences(changed));
    // Well past the one-second limit, so only review mode can explain the unchanged scale.
    clock_now += 2s;
    reload_changed_preferences(app, frames.context);
    EXPECT_EQ(app.preferences.ui_scale, 1.0f);
}

TEST_F(FrameUpdate, AsksForFramesOnlyWhileAJobRuns) {
    HubApp app = create();
    ASSERT_TRUE(app.task);
    frames.frame(app);
    // At most 100 ms later (the job row's spinner asks for its own frames sooner).
    ASSERT_TRUE(frames.context.repaint_deadline());
    EXPECT_LE(*frames.context.repaint_deadline(), frames.now + 100ms);

    stand_ins.job->outcome.set_value(outcome::Failed{"stopped"});
    frames.advance(100ms);
    frames.frame(app);
    EXPECT_FALSE(app.task);
    // The frame that takes the outcome already ends without a deadline, so a finished job causes
    // no further wake-up.
    EXPECT_FALSE(frames.context.repaint_deadline());
}

// An opener that fails as scripted and says it is still running while `running` is set.
class FailingOpener final : public studio_ui::LinkOpener {
public:
    std::vector<std::string> failures;
    bool running = false;
    void open(std::string_view) override {}
    void show_folder(std::string_view) override {}
    [[nodiscard]] std::vector<std::string> take_failures() override {
        // Hands the failures over and empties the list, so each is reported once. A copy would
        // report the same failure again in the last frame below, which expects no further request.
        return std::exchange(failures, {});
    }
    bool watching() const override { return running; }
};

TEST_F(FrameUpdate, FailedOpenersReachTheStatusLineWithoutInput) {
    HubApp app = create();
    // A running job asks for frames too, sooner than 100 ms, which would hide the exact deadlines
    // checked here.
    app.task.reset();
    // Shared with the app, so the test can go on scripting the opener after handing it over.
    auto opener = std::make_shared<FailingOpener>();
    app.services.links = opener;
    // While an opener runs, its end is looked at 100 ms later.
    opener->running = true;
    frames.frame(app);
    ASSERT_TRUE(frames.context.repaint_deadline());
    EXPECT_EQ(*frames.context.repaint_deadline(), frames.now + 100ms);
    EXPECT_TRUE(app.status.empty());
    // It ended with a failure: the status line says so, and a frame shows it at once.
    opener->running = false;
    opener->failures = {"Could not open /p/a (the opener ended with code 4)"};
    frames.advance(100ms);
    frames.frame(app);
    EXPECT_EQ(app.status, "Could not open /p/a (the opener ended with code 4)");
    ASSERT_TRUE(frames.context.repaint_deadline());
    EXPECT_EQ(*frames.context.repaint_deadline(), frames.now);
    // Nothing more to watch: no more frames.
    frames.advance(16ms);
    frames.frame(app);
    EXPECT_FALSE(frames.context.repaint_deadline());
}

TEST_F(FrameUpdate, PageButtonsAndSettingsChangeTheStateDrawnFrom) {
    HubApp app = create({"--hub-review"});
    for (HubPage page : {HubPage::Projects, HubPage::EditorVersions, HubPage::WhatsNew}) {
        app.page = page;
        frames.frame(app);
        // Drawing a page must leave the selection as it was set.
        EXPECT_EQ(app.page, page);
    }
    EXPECT_EQ(page_texts(HubPage::Projects).title, "Your stories");
    EXPECT_EQ(page_texts(HubPage::EditorVersions).subtitle,
              "Keep the editor that works for your game. Explore new releases at your own pace.");
    EXPECT_EQ(page_texts(HubPage::WhatsNew).subtitle,
              "Updates, tools and ideas for the worlds you're building.");
}

}  // namespace
}  // namespace sorvel::hub
