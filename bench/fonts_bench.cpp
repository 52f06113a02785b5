// Baking the studio's fonts into the toolkit's atlas: every text size the studio draws, with the
// Japanese and Arabic faces at the sizes of user text, at a few zoom levels.
#include <benchmark/benchmark.h>

#include <imgui.h>

#include "studio/ui/fonts.hpp"
#include "ui/context.hpp"

namespace {

using namespace sorvel;

void bake(benchmark::State& state, bool with_fallbacks) {
    const float pixels_per_point = static_cast<float>(state.range(0)) / 100.0f;
    ui::Context context;
    studio_ui::install_ui_fonts(context);
    if (!with_fallbacks) {
        ui::FontDefinitions definitions = context.fonts().definitions();
        for (auto& [family, faces] : definitions.families) {
            std::erase(faces, std::string(studio_ui::japanese_face));
            std::erase(faces, std::string(studio_ui::arabic_face));
        }
        context.fonts().set_definitions(std::move(definitions));
    }
    ImGuiIO& io = ImGui::GetIO();
    context.fonts().note_pixels_per_point(pixels_per_point, context.now());
    for (auto _ : state) {
        context.fonts().set_definitions(context.fonts().definitions());  // forces a bake
        context.fonts().bake(*io.Fonts, io);
    }
    int glyphs = 0;
    for (const ImFont* font : io.Fonts->Fonts) glyphs += font->Glyphs.Size;
    state.counters["atlas_width"] = io.Fonts->TexWidth;
    state.counters["atlas_height"] = io.Fonts->TexHeight;
    state.counters["atlas_MiB_rgba"] =
        static_cast<double>(io.Fonts->TexWidth) * io.Fonts->TexHeight * 4 / (1024.0 * 1024.0);
    state.counters["glyphs"] = glyphs;
}

void BM_BakeStudioFonts(benchmark::State& state) {
    bake(state, true);
}
void BM_BakeStudioFontsLatinOnly(benchmark::State& state) {
    bake(state, false);
}

BENCHMARK(BM_BakeStudioFonts)->Arg(100)->Arg(150)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BakeStudioFontsLatinOnly)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
