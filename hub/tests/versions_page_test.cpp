// The editor versions page: the size line, when a release can be installed, the toolbar's and the
// install button's status rules with a stand-in delivery program, and registering a folder that
// the folder picker gives.
#include <gtest/gtest.h>

#include "core/platform/files.hpp"
#include "editors/delivery/service.hpp"
#include "editors/installations.hpp"
#include "hub/versions_page.hpp"
#include "testing/hub/hub_frames.hpp"
#include "testing/hub/stand_ins.hpp"
#include "testing/hub/studio_home_test.hpp"

namespace sorvel::hub {
namespace {

TEST(ReleaseSize, OneDecimalOfMebibytes) {
    // The cases cover plain rounding, exact halves, the carry into the whole part and the largest
    // input. For 184,320,000 the whole part is 175 and 819,200 bytes remain, which is 7.8125
    // tenths and rounds to 8. For 1,048,575 the tenths round up to 10, so the text is "1.0" and
    // not "0.10".
    const std::pair<std::uint64_t, std::string_view> cases[] = {
        {52'428'800, "50.0"},
        {1'000'000, "1.0"},
        {0, "0.0"},
        {1'048'576, "1.0"},
        {104'857, "0.1"},
        {52'377, "0.0"},
        {157'286'400, "150.0"},
        {184'320'000, "175.8"},
        {1'073'741'824, "1024.0"},
        // Halves of a tenth go to the even tenth; just above a half goes up.
        {262'144, "0.2"},
        {786'432, "0.8"},
        {52'429, "0.1"},
        {157'286, "0.1"},
        {157'287, "0.2"},
        {1'101'005, "1.1"},
        {1'048'575, "1.0"},
        {UINT64_MAX, "17592186044416.0"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(format_release_size(bytes), text) << bytes;
}

TEST(ReleaseSize, SizeLineAndTitle) {
    // Format 2 cannot be installed, yet its size line and title are still made: the texts do not
    // depend on the install rule.
    const studio::Release release{.version = "1.2.0",
                                  .channel = "stable",
                                  .url = "",
                                  .bytes = 52'428'800,
                                  .sha256 = "",
                                  .project_format = 2,
                                  .notes = ""};
    EXPECT_EQ(release_size_line(release), "50.0 MB \u00b7 project format 2");
    EXPECT_EQ(release_title(release), "1.2.0 \u00b7 stable");
}

TEST(InstallButton, EnabledOnlyForANewReleaseOfFormatOneWhileNoJobRuns) {
    struct Case {
        bool installed, task;
        std::uint32_t format;
        bool enabled;
    };
    // Format 1 is tried with all four pairs of installed and task, and only the first row is
    // enabled. Formats 0 and 2 stay disabled even with nothing installed and no job, so the rule
    // is equality with 1 and not an upper or lower bound.
    const Case cases[] = {
        {false, false, 1, true}, {true, false, 1, false},  {false, true, 1, false},
        {true, true, 1, false},  {false, false, 2, false}, {false, false, 0, false},
        {true, false, 2, false}, {false, true, 2, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(can_install_release(c.installed, c.task, c.format), c.enabled)
            << c.installed << c.task << c.format;
    }
}

// The version is compared as whole text: a prefix such as "1.2" or a trailing space makes it a
// different version. The two channels differ to show that the lookup ignores them.
TEST(InstallButton, InstalledMeansTheSameVersionTextWhateverTheChannel) {
    const std::vector<studio::Installation> installations = {{"1.2.0", "/e/a", "beta"},
                                                             {"0.2.0-preview.4", "/e/b", "x"}};
    EXPECT_TRUE(is_release_installed(installations, "1.2.0"));
    EXPECT_TRUE(is_release_installed(installations, "0.2.0-preview.4"));
    EXPECT_FALSE(is_release_installed(installations, "1.2"));
    EXPECT_FALSE(is_release_installed(installations, "1.2.0 "));
    EXPECT_FALSE(is_release_installed({}, "1.2.0"));
}

// Stand-ins whose jobs run the delivery jobs' stand-in program, which sleeps until it is
// cancelled.
class SleepingJobStandIns : public fixtures::StandIns {
public:
    std::vector<std::optional<std::string>> requested;  // the versions of the jobs started
    // Holding an error here instead of a path makes the next start fail, as when the program
    // cannot be found.
    platform::OsResult<std::string> program = std::string(SORVEL_DELIVERY_STAND_IN);

    [[nodiscard]] std::expected<delivery::DeliveryTask, std::string> start_delivery_job(
        const studio::Preferences& preferences, std::optional<std::string> version) override {
        // Recorded before the start is tried, so a start that fails is listed too. It must also
        // come before the move below, which may leave the version empty.
        requested.push_back(version);
        // The real start runs with the given preferences, so its own checks, such as the HTTPS
        // rule, apply in these tests.
        return delivery::start_delivery_job_with(
            preferences, std::move(version),
            {.script = "sleep 20000\n", .certificate = "c", .program = program});
    }
};

// A hub whose jobs run the delivery jobs' stand-in program.
class VersionsPage : public fixtures::StudioHomeTest<SleepingJobStandIns> {
protected:
    sorvel::test::ScratchFolder jobs;  // the system's temporary folder; outlives the jobs
    // Declared after the scratch folder and so destroyed before it: a job still held at the end of
    // a test goes first.
    HubApp app;
    std::vector<std::optional<std::string>>& requested = stand_ins.requested;
    platform::OsResult<std::string>& program = stand_ins.program;

    void SetUp() override {
        StudioHomeTest::SetUp();
        // Set before a test starts a job, so that on systems that read TMPDIR the job's files land
        // in the scratch folder, where the tests can recognise them.
        environment.set("TMPDIR", jobs.path());
        // The defaults pass the delivery job's rule on the service address, so a start fails only
        // where a test arranges it.
        app.preferences = studio::make_default_preferences();
        app.services = stand_ins.services();
    }
};

TEST_F(VersionsPage, CheckReleasesStartsACatalogueJobAndEmptiesTheStatus) {
    app.status = "Editor registered";
    check_releases(app);
    ASSERT_TRUE(app.task.has_value()) << app.status;
    EXPECT_EQ(app.status, "");
    // No version means a catalogue job; a version would mean an install job.
    EXPECT_EQ(requested, (std::vector<std::optional<std::string>>{std::nullopt}));
}

// Unlike a catalogue check, an install leaves the old status in place until a failure or the job's
// outcome replaces it.
TEST_F(VersionsPage, InstallStartsAnInstallJobAndLeavesTheStatus) {
    app.status = "Release catalogue is up to date";
    install_release(app, "1.2.0");
    ASSERT_TRUE(app.task.has_value());
    EXPECT_EQ(app.status, "Release catalogue is up to date");
    EXPECT_EQ(requested, (std::vector<std::optional<std::string>>{"1.2.0"}));
}

TEST_F(VersionsPage, AStartedJobReplacesAHeldOneWhichIsCancelled) {
    for (bool install : {false, true}) {
        fixtures::JobControl held;
        // On the second round this also discards the sleeping job that the first round started.
        app.task.emplace(held.task());
        if (install) {
            install_release(app, "1.2.0");
        } else {
            check_releases(app);
        }
        // The flag is shared with the held task, so it still tells of the cancellation after the
        // task itself has been replaced.
        EXPECT_TRUE(held.cancel->load()) << install;
#ifndef _WIN32
        EXPECT_EQ(app.task->progress_path().find(jobs.path()), 0u) << install;
#else
        // (Windows takes its temporary folder from TMP and TEMP, not from TMPDIR.)
        EXPECT_NE(app.task->progress_path(), held.progress_path) << install;
#endif
    }
}

TEST_F(VersionsPage, AFailedStartShowsItsTextAndLeavesARunningJobAlone) {
    const auto failing = [&](bool install) {
        if (install) {
            install_release(app, "1.2.0");
        } else {
            check_releases(app);
        }
    };
    for (bool install : {false, true}) {
        // The preferences' rule, then the program that cannot be started.
        fixtures::JobControl held;
        app.task.emplace(held.task());
        app.status = "before";
        // A plain HTTP address makes the start fail before the program matters, which gives the
        // first kind of failure.
        app.preferences.catalog_url = "http://releases.example/catalog.json";
        failing(install);
        EXPECT_EQ(app.status, "Release service must use an HTTPS address") << install;
        EXPECT_FALSE(held.cancel->load());
        // The valid preferences must be back before the second failure, or the HTTPS message would
        // appear again and the program would not be reached.
        app.preferences = studio::make_default_preferences();
        program =
            std::unexpected(platform::OsError{.code = 2, .text = "No such file (os error 2)"});
        failing(install);
        EXPECT_TRUE(app.status.starts_with("Could not start download service: ")) << app.status;
        EXPECT_FALSE(held.cancel->load());
        // The same progress path shows that the held task is still the original one, beyond its
        // not having been cancelled.
        EXPECT_EQ(app.task->progress_path(), held.progress_path);
        program = std::string(SORVEL_DELIVERY_STAND_IN);
    }
}

TEST_F(VersionsPage, ReviewModeChecksAndInstallsButAddsNoFolder) {
    app.review_mode = true;
    // An answer is ready, so only the review mode check can keep the folder from being registered.
    stand_ins.dialogs->answers = {"/somewhere"};
    add_editor_folder(app);
    EXPECT_TRUE(stand_ins.dialogs->opened.empty());
    EXPECT_EQ(stand_ins.registrations, 0);
    check_releases(app);
    install_release(app, "1.2.0");
    // Both starts are recorded, the install having replaced the catalogue job.
    EXPECT_EQ(requested.size(), 2u);
    EXPECT_TRUE(app.task.has_value());
}

// The editor folder: a complete installation and one without its command-line program.
// Stand-ins that register installations as the editors do.
class RegisteringStandIns : public fixtures::StandIns {
public:
    [[nodiscard]] Outcome register_installation(studio::Library& library,
                                                std::string_view folder) override {
        // Counts calls and not successes: a refused folder is counted as well.
        ++registrations;
        return editors::register_installation(library, folder);
    }
};

class AddEditorFolder : public fixtures::StudioHomeTest<RegisteringStandIns> {
protected:
    fixtures::HubFrames frames;
    sorvel::test::ScratchFolder editors_folder;
    HubApp app;

    void SetUp() override {
        StudioHomeTest::SetUp();
        app.services = stand_ins.services();
    }

    // Writes an installation under the scratch folder and returns its path. The metadata is valid
    // either way; with `complete` false just sorvel-cli.exe is left out, so a refusal can only
    // come from the missing program.
    std::string make_installation(std::string_view name, bool complete) {
        const std::string folder(name);
        editors_folder.write(folder + "/editor-version.json",
                             R"({"schema":1,"version":"1.4.0","project_format":1,)"
                             R"("channel":"stable"})");
        // Taken from the editors' own list, so a program added there is written here too and a
        // complete installation stays complete.
        for (std::string_view program : editors::installation_programs) {
            if (complete || program != "sorvel-cli.exe") {
                editors_folder.write(folder + "/" + std::string(program), "program");
            }
        }
        return editors_folder.path(folder);
    }
};

TEST_F(AddEditorFolder, RegistersACompleteInstallationAndShowsItsCard) {
    const std::string folder = make_installation("complete", true);
    stand_ins.dialogs->answers = {folder};
    // Selects this page so that the frame drawn at the end includes the new installation's card.
    app.page = HubPage::EditorVersions;
    add_editor_folder(app);
    EXPECT_EQ(stand_ins.dialogs->opened, std::vector<std::string>{"folder"});
    EXPECT_EQ(stand_ins.dialogs->titles,
              std::vector<std::string>{"Choose a trusted Sorvel Editor installation"});
    EXPECT_EQ(app.status, "Editor registered");
    ASSERT_EQ(app.library.installations.size(), 1u);
    EXPECT_EQ(app.library.installations[0].version, "1.4.0");
    // The library is expected to hold the canonical path, which differs from the scratch path
    // where a link lies on the way.
    EXPECT_EQ(app.library.installations[0].root, platform::canonical(folder).value_or(""));
    frames.frame(app);  // the card is drawn without a fault
}

TEST_F(AddEditorFolder, AnIncompleteInstallationShowsTheCompletenessMessage) {
    stand_ins.dialogs->answers = {make_installation("incomplete", false)};
    add_editor_folder(app);
    EXPECT_EQ(app.status,
              "Choose a complete Sorvel Editor installation with valid version metadata");
    EXPECT_TRUE(app.library.installations.empty());
}

TEST_F(AddEditorFolder, APickerThatCannotBeShownGivesTheSystemsText) {
    // An error from the picker is a third result beside a folder and a cancellation: its text goes
    // to the status line unchanged and registration is not reached.
    stand_ins.dialogs->answers = {std::unexpected("No such file or directory (os error 2)")};
    add_editor_folder(app);
    EXPECT_EQ(app.status, "No such file or directory (os error 2)");
    EXPECT_EQ(stand_ins.registrations, 0);
}

TEST_F(AddEditorFolder, ACancelledPickerChangesNothing) {
    app.status = "kept";
    // No answer was prepared, which stands for a cancelled picker. The check on `opened` shows
    // that the dialog was asked for, so the unchanged status comes from the cancellation and not
    // from an early return.
    add_editor_folder(app);
    EXPECT_EQ(stand_ins.dialogs->opened, std::vector<std::string>{"folder"});
    EXPECT_EQ(app.status, "kept");
    EXPECT_EQ(stand_ins.registrations, 0);
}

}  // namespace
}  // namespace sorvel::hub
