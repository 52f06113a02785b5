// The hub's review scenarios.
#include "testing/scenarios/scenarios.hpp"
#include "hub/create_hub_app.hpp"
#include "hub/update_frame.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <memory>
#include <optional>

#include <imgui_internal.h>

#include "hub/run_hub.hpp"
#include "kit/theme_application.hpp"
#include "testing/base/scratch_folder.hpp"
#include "testing/hub/stand_ins.hpp"
#include "testing/scenarios/projects_scenarios.hpp"

namespace sorvel::hub::fixtures {

namespace {

// Scrolls the page's scroll area (the child window "page" of the central panel) to its end.
void scroll_page_child_to_end() {
    // ImGui names a child window after its parent, a slash, its own name and an id, so the search
    // is for a part of the name. Before the page has been drawn there is no such window and
    // nothing happens.
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        if (std::string_view(window->Name).find("/page_") != std::string_view::npos) {
            // ImGui takes up the scroll target when the window next begins, so the move shows a
            // frame later.
            ImGui::SetScrollY(window, 1e6f);  // clamped to the end
        }
    }
}

// The hub's application object with what a scenario's state holds on to.
class ScenarioWindow final : public ui::App {
public:
    explicit ScenarioWindow(HubApp app) : app_(std::move(app)) {}
    // One frame: a menu is opened before the hub draws, and the scroll follows the drawing, when
    // the page's window exists even on the first frame.
    void update(ui::Context& context) override {
        // The counter rises on each call, whatever the scenario, so the first frame is 1.
        // before_projects_frame returns false while a popup is open, so the start time moves only
        // in a frame that opens one. It never moves back: a start 5 seconds ago becomes 0.9
        // seconds ago, while one 0.3 seconds ago stays.
        if (before_projects_frame(scenario, ++frames_)) {
            // A popup shows from the frame after it opens: the capture waits a little longer
            // than the usual second when the start-up already took it.
            app_.started_at =
                std::max(app_.started_at, context.now() - std::chrono::milliseconds(900));
        }
        update_hub_frame(app_, context);
        if (scroll_page_to_end) scroll_page_child_to_end();
    }
    bool persist_ui_state() const override { return false; }

    HubApp& app() { return app_; }
    // The folder and the job stand before `app_`, so they are destroyed after it, and the task
    // that the app holds never outlives the job it came from or the folder of its progress file.
    sorvel::test::ScratchFolder job_folder;
    JobControl job;
    bool scroll_page_to_end = false;  // show the end of the page, as a user who scrolled down
    // An owned copy, since update needs the name in every frame.
    std::string scenario;

private:
    HubApp app_;
    int frames_ = 0;
};

// Two installations, the first of which the versions catalogue lists.
std::vector<studio::Installation> scenario_installations() {
    return {{"0.2.0-preview.4", "/home/author/Sorvel/editors/0.2.0-preview.4", "preview"},
            {"0.1.0", "/home/author/Sorvel/editors/0.1.0", "stable"}};
}

// Shows a job in progress without running one. The progress text is written before the app gets
// its task, so no frame can find the job without it, and the folder and the job live in the
// window, as long as the app does.
void start_scenario_job(ScenarioWindow& window) {
    window.job_folder.write("progress.txt", "Downloading Sorvel Editor 0.2.0-preview.4: 42%");
    window.job.progress_path = window.job_folder.path("progress.txt");
    window.app().task.emplace(window.job.task());
}

// Changes the app that create_hub_app made, so whatever a branch does not set keeps its starting
// value. A name that matches no branch is passed over silently; run_scenario turns unknown names
// away beforehand.
void set_scenario(ScenarioWindow& window, std::string_view scenario) {
    HubApp& app = window.app();
    window.scenario = scenario;
    // The projects scenarios set their own page and state, so nothing below applies to them. The
    // last card's menu needs the page scrolled down to that card.
    if (set_projects_scenario(app, scenario)) {
        window.scroll_page_to_end = scenario == "projects-menu-last";
        return;
    }
    // The hyphen matters: plain "versions" does not match and sets its page in its own branch.
    if (scenario.starts_with("versions-")) app.page = HubPage::EditorVersions;
    if (scenario == "versions-empty") {
        app.library.installations.clear();
    } else if (scenario == "versions-two") {
        app.library.installations = scenario_installations();
    } else if (scenario == "versions-releases" || scenario == "versions-releases-end" ||
               scenario == "versions-job") {
        // One installation, so that the three release cards fit in the window.
        app.library.installations = {scenario_installations().front()};
        // The one installation has the version of this catalogue's first release, so the page has
        // both an installed release and ones that are not.
        app.catalog = versions_catalog();
        // The job's text names that same version, 0.2.0-preview.4.
        if (scenario == "versions-job") start_scenario_job(window);
        window.scroll_page_to_end = scenario == "versions-releases-end";
    } else if (scenario == "versions") {
        app.page = HubPage::EditorVersions;
        app.catalog = scenario_catalog();
    } else if (scenario == "news") {
        app.page = HubPage::WhatsNew;
        app.catalog = scenario_catalog();
    } else if (scenario == "job") {
        start_scenario_job(window);
    } else if (scenario == "status") {
        app.status = "Release service unavailable. Try again later or add an editor folder.";
    } else if (scenario == "create-dialog") {
        app.create_dialog_open = true;
    } else if (scenario == "settings") {
        app.settings_window.open = true;
    } else if (scenario == "settings-workflow" || scenario == "settings-projects") {
        app.settings_window.open = true;
        // Both names share this branch, so the section is chosen by the name; plain "settings"
        // leaves the section as it was.
        app.settings_window.section = scenario == "settings-workflow"
                                          ? studio_ui::SettingsSection::Workflow
                                          : studio_ui::SettingsSection::ProjectsAndVersions;
    }
}

}  // namespace

// The catalogue for "versions" and "news": a single release and three news items. Its values are
// fixed, so that the images of two runs can be compared.
studio::Catalog scenario_catalog() {
    studio::Catalog catalog{.schema = 1, .product = "SorvelEditor", .releases = {}, .news = {}};
    // The checksum is 64 characters long, the length of a SHA-256 in hexadecimal.
    catalog.releases.push_back({.version = "0.2.0-preview.4",
                                .channel = "preview",
                                .url = "https://releases.wrenmoor.example/sorvel-0.2.0.zip",
                                .bytes = 184'320'000,
                                .sha256 = std::string(64, 'a'),
                                .project_format = 1,
                                .notes = "The studio update."});
    // The items differ in their links: one https, one plain http and one without any.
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

// Three releases that differ in what a card shows: two previews and a stable one, sizes from
// 1,000,000 to 184,320,000 bytes, and a last one with project format 2 where the others have 1.
studio::Catalog versions_catalog() {
    studio::Catalog catalog{.schema = 1, .product = "SorvelEditor", .releases = {}, .news = {}};
    const auto release = [](std::string version, std::string channel, std::uint64_t bytes,
                            std::uint32_t format, std::string notes) {
        return studio::Release{.version = std::move(version),
                               .channel = std::move(channel),
                               .url = "https://releases.wrenmoor.example/sorvel.zip",
                               .bytes = bytes,
                               .sha256 = std::string(64, 'a'),
                               .project_format = format,
                               .notes = std::move(notes)};
    };
    catalog.releases = {
        release("0.2.0-preview.4", "preview", 184'320'000, 1, "The studio update."),
        release("0.3.0-preview.1", "preview", 52'428'800, 1, "Scene timelines and voice lines."),
        release("1.0.0", "stable", 1'000'000, 2, "Needs the next project format."),
    };
    return catalog;
}

// Reads the name, then runs the hub with a window prepared for the scenario. A bad name comes back
// as an error before any window is made. `driver` may be null; when given, it supplies the clock
// and is passed on to ui::run.
std::expected<void, std::string> run_scenario(std::string_view name, const std::string& image_path,
                                              const ui::FrameDriver* driver) {
    // The scenario, then its scale and window size when the name gives them.
    const std::string_view scenario = name.substr(0, name.find('@'));
    ui::WindowOptions options = hub_window_options();
    std::optional<float> scale;
    for (std::size_t at = name.find('@'); at != std::string_view::npos;) {
        const std::size_t end = name.find('@', at + 1);
        const std::string_view part = name.substr(at + 1, end == name.npos ? end : end - at - 1);
        const char* last = part.data() + part.size();
        float first = 0, second = 0;
        std::from_chars_result read = std::from_chars(part.data(), last, first);
        // from_chars stops at the first character that is no part of the number, so an 'x' there
        // means a window size. The end is checked before the character is read.
        if (read.ec == std::errc{} && read.ptr != last && *read.ptr == 'x') {
            read = std::from_chars(read.ptr + 1, last, second);
            options.width = first;
            options.height = second;
        } else {
            scale = first;
        }
        // The whole part must have been read as numbers. An empty part, "1.5x" and "1.5abc" all
        // end here.
        if (read.ec != std::errc{} || read.ptr != last) {
            return std::unexpected("unknown scenario " + std::string(name));
        }
        at = end;
    }
    bool known = false;
    for (std::string_view known_name : scenario_names) known = known || known_name == scenario;
    for (std::string_view known_name : projects_scenario_names) {
        known = known || known_name == scenario;
    }
    // Checked here because set_scenario would show an unknown name as the hub's untouched first
    // page.
    if (!known) return std::unexpected("unknown scenario " + std::string(name));
    const std::vector<std::string> arguments = {"--hub-review", "--capture-ui=" + image_path};
    // Captures by reference, including `scenario`, a view into the caller's `name`; all of them
    // must last until ui::run returns.
    const ui::AppCreator creator = [&](ui::Context& context) {
        HubServices services = studio_services();
        // Replaced before the services are handed over, so that the app is created on the driver's
        // clock too.
        if (driver) services.clock = driver->clock;
        HubApp app = create_hub_app(context, arguments, std::move(services));
        // The scale is set once creation has filled in the preferences, and must be applied as
        // well as stored, since the context already exists.
        if (scale) {
            app.preferences.ui_scale = *scale;
            studio_ui::apply_preferences_to_interface(context, app.preferences);
        }
        auto window = std::make_unique<ScenarioWindow>(std::move(app));
        // Comes after the move, because a scenario changes the window's own app and may need its
        // job and folder.
        set_scenario(*window, scenario);
        return window;
    };
    return driver ? ui::run(options, creator, *driver) : ui::run(options, creator);
}

}  // namespace sorvel::hub::fixtures
