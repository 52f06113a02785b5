// CPU time of one hub frame (the frame update with the toolkit's frame around it, no rendering)
// with a library of 100 projects and a catalogue of 100 news items, on each page.
#include <benchmark/benchmark.h>

#include <imgui.h>

#include <memory>

#include "hub/hub_app.hpp"
#include "hub/project_actions.hpp"
#include "hub/update_frame.hpp"
#include "kit/fonts.hpp"
#include "kit/theme_application.hpp"

namespace {

using namespace sorvel;

// The studio's operations with an empty library on disk and no installations to find.
class EmptyStudio final : public hub::StudioOperations {
public:
    [[nodiscard]] std::expected<studio::Library, std::string> load_library() override {
        return studio::Library{};
    }
    void discover_installations(studio::Library&, const studio::Preferences&) override {}
};

hub::HubApp make_app(hub::HubPage page) {
    hub::HubApp app;
    app.preferences = studio::make_default_preferences();
    app.was_focused = true;  // no library reload in the frames measured
    app.page = page;
    app.services.operations = std::make_shared<EmptyStudio>();
    for (int n = 0; n < 100; ++n) {
        const std::string title = "Story number " + std::to_string(n);
        app.library.projects.push_back(
            {"/home/author/Sorvel Projects/" + title, title, "0.2.0-preview.4"});
    }
    app.catalog =
        studio::Catalog{.schema = 1, .product = "SorvelEditor", .releases = {}, .news = {}};
    for (int n = 0; n < 100; ++n) {
        app.catalog->news.push_back(
            {"News item " + std::to_string(n), "2026-11-30",
             "Every editor and the hub now share one palette and one set of preferences.",
             n % 2 ? std::optional<std::string>("https://wrenmoor.example/news") : std::nullopt});
    }
    app.settings_watch = studio::start_settings_watch();
    return app;
}

void frame(hub::HubApp& app, ui::Context& context) {
    context.begin_frame(std::chrono::steady_clock::now(),
                        ui::FrameInput{.focused = true, .events = {}});
    ImGui::NewFrame();
    hub::update_hub_frame(app, context);
    ImGui::Render();
    context.end_frame();
}

// The window's size, the studio's fonts baked and the default look applied.
void prepare_context(ui::Context& context) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {1180, 760};
    io.DeltaTime = 1.0f / 60.0f;
    studio_ui::install_ui_fonts(context);
    studio_ui::apply_preferences_to_interface(context, studio::make_default_preferences());
    context.fonts().note_pixels_per_point(1.0f, context.now());
    context.fonts().bake(*io.Fonts, io);
}

void BM_HubFrame(benchmark::State& state) {
    ui::Context context;
    prepare_context(context);
    hub::HubApp app = make_app(static_cast<hub::HubPage>(state.range(0)));
    for (int n = 0; n < 3; ++n) frame(app, context);  // layout settled
    for (auto _ : state) frame(app, context);
}
BENCHMARK(BM_HubFrame)->Arg(0)->Arg(1)->Arg(2)->ArgName("page")->Unit(benchmark::kMicrosecond);

// The projects page with a search text that keeps 11 of the 100 cards ("Story number 7", 70 to
// 79), which lowers the search and every entry's text anew in each frame.
void BM_ProjectsPageSearch(benchmark::State& state) {
    ui::Context context;
    prepare_context(context);
    hub::HubApp app = make_app(hub::HubPage::Projects);
    app.project_search = "NUMBER 7";
    for (int n = 0; n < 3; ++n) frame(app, context);
    for (auto _ : state) frame(app, context);
}
BENCHMARK(BM_ProjectsPageSearch)->Unit(benchmark::kMicrosecond);

// The search rule alone over 100 entries with Japanese and Greek titles.
void BM_ProjectSearchRule(benchmark::State& state) {
    std::vector<studio::ProjectEntry> projects;
    for (int n = 0; n < 100; ++n) {
        const std::string title =
            (n % 2 ? "\u661f\u306e\u7269\u8a9e " : "\u039f\u0394\u03a5\u03a3 ") + std::to_string(n);
        projects.push_back(
            {"/home/author/Sorvel Projects/Story " + std::to_string(n), title, std::nullopt});
    }
    for (auto _ : state) {
        const std::string search = hub::search_key("\u03bf\u03b4\u03c5\u03c2 4");
        int matches = 0;
        for (const auto& project : projects) matches += hub::project_matches(project, search);
        benchmark::DoNotOptimize(matches);
    }
}
BENCHMARK(BM_ProjectSearchRule)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
