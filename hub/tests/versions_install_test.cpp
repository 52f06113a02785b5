// The editor versions page end to end: clicks on "Check releases" and "Install version" drawn and
// handled by the hub's own frame update, with the native delivery program fetching the signed
// catalogue and the package from a loopback HTTPS server.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <thread>

#include "core/platform/files.hpp"
#include "editors/delivery/assets.hpp"
#include "editors/delivery/service.hpp"
#include "editors/installations.hpp"
#include "hub/create_hub_app.hpp"
#include "testing/hub/hub_frames.hpp"
#include "testing/hub/stand_ins.hpp"
#include "testing/hub/studio_home_test.hpp"
#include "testing/release/delivery_job.hpp"
#include "testing/release/https_server.hpp"
#include "testing/release/release_route.hpp"
#include "testing/release/test_pki.hpp"
#include "testing/release/zip_writer.hpp"

namespace sorvel::hub {
namespace {

using namespace std::chrono_literals;
using namespace worker::testing;

// The stand-ins with the editors' registration and jobs that run the native delivery program
// against the loopback service's publisher.
class DeliveringStandIns : public fixtures::StandIns {
public:
    [[nodiscard]] Outcome register_installation(studio::Library& library,
                                                std::string_view folder) override {
        return editors::register_installation(library, folder);
    }
    [[nodiscard]] std::expected<delivery::DeliveryTask, std::string> start_delivery_job(
        const studio::Preferences& preferences, std::optional<std::string> version) override {
        return delivery::start_delivery_job_with(preferences, std::move(version),
                                                 {.script = data::delivery_script(),
                                                  .certificate = test_pki().publisher_der,
                                                  .program = std::string(worker_program())});
    }
};

class VersionsInstall : public fixtures::StudioHomeTest<DeliveringStandIns> {
protected:
    fixtures::HubFrames frames;
    sorvel::test::ScratchFolder sandbox;
    HttpsServer server{test_pki().trusted_server};
    HubApp app;

    void SetUp() override {
        StudioHomeTest::SetUp();
        trust_test_authority();
        serve_one_release(server, zip_archive(package_entries("1.2.3")), "1.2.3");
        app = create_hub_app(frames.context, std::vector<std::string>{"--hub-review"},
                             stand_ins.services());
        app.preferences.catalog_url = server.url("/catalog.json");
        app.preferences.install_root = sandbox.path("editors");
        app.page = HubPage::EditorVersions;
        frames.frame(app);
    }

    std::optional<float> find_item(float x, float top, float bottom) {
        return frames.find_item(app, x, top, bottom);
    }

    // A click a little inside the item whose top edge find_item gave.
    void click(float x, float top) { frames.click(app, x, top + 8); }

    // Frames every 100 ms, as the page frame asks for while a job runs, until the job ends (a
    // minute at most: a guard against a hang, far beyond a loaded machine's run of the job).
    void run_job_to_its_end() {
        const auto end = std::chrono::steady_clock::now() + 60s;
        while (app.task && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(20ms);
            frames.advance(100ms);
            frames.frame(app);
        }
    }
};

TEST_F(VersionsInstall, CheckReleasesThenInstallVersionEndsInAnInstallationCard) {
    // The toolbar's second button, right of "Add editor folder".
    const auto check = find_item(460, 120, 200);
    ASSERT_TRUE(check.has_value());
    click(460, *check);
    ASSERT_TRUE(app.task.has_value()) << app.status;
    EXPECT_TRUE(stand_ins.dialogs->opened.empty());
    run_job_to_its_end();
    EXPECT_EQ(app.status, "Release catalogue is up to date");
    ASSERT_TRUE(app.catalog.has_value());
    ASSERT_EQ(app.catalog->releases.size(), 1u);
    EXPECT_EQ(app.catalog->releases[0].version, "1.2.3");

    // The status line pushed the toolbar down; the release card's button is the only
    // item below it at the page's left.
    const auto toolbar = find_item(460, *check + 40, 400);
    ASSERT_TRUE(toolbar.has_value());
    const auto install = find_item(290, *toolbar + 40, 740);
    ASSERT_TRUE(install.has_value());
    click(290, *install);
    ASSERT_TRUE(app.task.has_value()) << app.status;
    EXPECT_EQ(app.status, "Release catalogue is up to date");
    run_job_to_its_end();
    EXPECT_EQ(app.status, "Editor installed and ready");
    ASSERT_EQ(app.library.installations.size(), 1u);
    EXPECT_EQ(app.library.installations[0].version, "1.2.3");
    EXPECT_EQ(app.library.installations[0].root,
              platform::canonical(sandbox.path("editors/1.2.3")).value_or(""));
    EXPECT_EQ(app.new_project_version, "1.2.3");
    // The new installation card pushes the release card down, whose button now reads
    // "Installed" and takes no click.
    const auto installed = find_item(290, *toolbar + 40, 740);
    ASSERT_TRUE(installed.has_value());
    EXPECT_GT(*installed, *install + 40);
    click(290, *installed);
    EXPECT_FALSE(app.task.has_value());
    EXPECT_EQ(app.status, "Editor installed and ready");
}

}  // namespace
}  // namespace sorvel::hub
