// CPU time of one hub frame (the frame update with the toolkit's frame around it, no rendering)
// with a library of 100 projects and a catalogue of 100 news items, on each page.
#include <benchmark/benchmark.h>

#include <imgui.h>

#include "hub/hub_app.hpp"
#include "studio/ui/fonts.hpp"
#include "studio/ui/theme_application.hpp"

namespace {

using namespace sorvel;

hub::HubApp make_app(hub::HubPage page) {
    hub::HubApp app;
    app.preferences = studio::make_default_preferences();
    app.was_focused = true;  // no library reload in the frames measured
    app.page = page;
    app.services.load_library = [] { return studio::Library{}; };
    app.services.discover_installations = [](studio::Library&, const studio::Preferences&) {};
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

void BM_HubFrame(benchmark::State& state) {
    ui::Context context;
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {1180, 760};
    io.DeltaTime = 1.0f / 60.0f;
    studio_ui::install_ui_fonts(context);
    studio_ui::apply_preferences_to_interface(context, studio::make_default_preferences());
    context.fonts().note_pixels_per_point(1.0f, context.now());
    context.fonts().bake(*io.Fonts, io);
    hub::HubApp app = make_app(static_cast<hub::HubPage>(state.range(0)));
    for (int n = 0; n < 3; ++n) frame(app, context);  // layout settled
    for (auto _ : state) frame(app, context);
}
BENCHMARK(BM_HubFrame)->Arg(0)->Arg(1)->Arg(2)->ArgName("page")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
