// The hub's review scenarios.
#include "hub/tests/scenarios.hpp"

#include <memory>

#include "core/tests/scratch_folder.hpp"
#include "hub/run_hub.hpp"
#include "hub/tests/projects_scenarios.hpp"
#include "hub/tests/stand_ins.hpp"

namespace sorvel::hub::fixtures {

namespace {

// The hub's application object with what a scenario's state holds on to.
class ScenarioWindow final : public ui::App {
public:
    explicit ScenarioWindow(HubApp app) : app_(std::move(app)) {}
    void update(ui::Context& context) override {
        // The count is raised before the call, so the first frame is number 1, and whatever the
        // hook changes for this frame is already in place when the hub's own update runs.
        before_projects_frame(scenario, ++frames_);
        update_hub_frame(app_, context);
    }
    bool persist_ui_state() const override { return false; }

    HubApp& app() { return app_; }
    // Members are destroyed in reverse order, so app_ and the task in it go first, then job, and
    // last the folder holding the progress file. Keep app_ declared below these.
    sorvel::test::ScratchFolder job_folder;
    JobControl job;
    std::string scenario;

private:
    HubApp app_;
    int frames_ = 0;
};

// Expects a window already at its final address, since the task put into the app comes from the
// window's own job. A name that no branch matches leaves the app as it was created, without an
// error.
void set_scenario(ScenarioWindow& window, std::string_view scenario) {
    HubApp& app = window.app();
    window.scenario = scenario;
    // The projects page's scenarios are tried first; a true result means the state is set and the
    // chain below is skipped.
    if (set_projects_scenario(app, scenario)) return;
    if (scenario == "versions") {
        app.page = HubPage::EditorVersions;
        app.catalog = scenario_catalog();
    } else if (scenario == "news") {
        app.page = HubPage::WhatsNew;
        app.catalog = scenario_catalog();
    } else if (scenario == "job") {
        // The file is written and its path stored in job before task() is called, so the task
        // never starts without progress text to find.
        window.job_folder.write("progress.txt", "Downloading Sorvel Editor 0.2.0-preview.4: 42%");
        window.job.progress_path = window.job_folder.path("progress.txt");
        app.task.emplace(window.job.task());
    } else if (scenario == "status") {
        app.status = "Release service unavailable. Try again later or add an editor folder.";
    } else if (scenario == "create-dialog") {
        app.create_dialog_open = true;
    }
}

}  // namespace

studio::Catalog scenario_catalog() {
    studio::Catalog catalog{.schema = 1, .product = "SorvelEditor", .releases = {}, .news = {}};
    catalog.releases.push_back({.version = "0.2.0-preview.4",
                                .channel = "preview",
                                .url = "https://releases.wrenmoor.example/sorvel-0.2.0.zip",
                                .bytes = 184'320'000,
                                .sha256 = std::string(64, 'a'),
                                .project_format = 1,
                                .notes = "The studio update."});
    // The three items differ in their link: one https, one plain http and one with none.
    catalog.news = {
        {"Shared themes arrive", "2026-11-30",
         "Every editor and the hub now share one palette and one set of preferences.",
         "https://wrenmoor.example/news/shared-themes"},
        {"Buffered video playback", "2026-11-12",
         "Cut-scenes play smoothly while the next scene loads.", "http://wrenmoor.example/video"},
        {"Writing sprint in December", "2026-11-01",
         "Join other authors for a month of short stories.", std::nullopt},
    };
    return catalog;
}

std::expected<void, std::string> run_scenario(std::string_view scenario,
                                              const std::string& image_path) {
    // set_scenario ignores unknown names, so both lists are searched here, and a misspelt name
    // returns an error before ui::run is called instead of capturing the plain hub.
    bool known = false;
    for (std::string_view name : scenario_names) known = known || name == scenario;
    for (std::string_view name : projects_scenario_names) known = known || name == scenario;
    if (!known) return std::unexpected("unknown scenario " + std::string(scenario));
    const std::vector<std::string> arguments = {"--hub-review", "--capture-ui=" + image_path};
    return ui::run(hub_window_options(), [&](ui::Context& context) {
        auto window = std::make_unique<ScenarioWindow>(create_hub_app(context, arguments));
        set_scenario(*window, scenario);
        return window;
    });
}

}  // namespace sorvel::hub::fixtures
