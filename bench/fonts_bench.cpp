// Baking the studio's fonts into the toolkit's atlas: every text size the studio draws, at a few
// zoom levels, and the bake again when a character not drawn before appears.
#include <benchmark/benchmark.h>

#include <imgui.h>
#include <imgui_internal.h>

#include "kit/fonts.hpp"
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

// One bake after a character not drawn before is asked for (a new kanji each time), with the
// characters of titles in several scripts already baked: the work between the frame that first
// meets a character and the next one (the texture upload aside). With argument 1 the titles also
// hold characters above U+FFFF, which stretch the toolkit's lookup table of every size.
void BM_RebakeForANewCharacter(benchmark::State& state) {
    ui::Context context;
    studio_ui::install_ui_fonts(context);
    for (const char* text :
         {"\u039F \u03C6\u03CD\u03BB\u03B1\u03BA\u03B1\u03C2 \u03C4\u03BF\u03C5 "
          "\u03C6\u03AC\u03C1\u03BF\u03C5",
          "\u0425\u0440\u0430\u043D\u0438\u0442\u0435\u043B\u044C \u043C\u0430\u044F\u043A\u0430",
          "Ng\u01B0\u1EDDi gi\u1EEF h\u1EA3i \u0111\u0103ng \u2026 \u00B7",
          "\u9F98\u306E\u7269\u8A9E \u91CE\u5BB6 Moon story",
          "\u062D\u0627\u0631\u0633 \u0627\u0644\u0645\u0646\u0627\u0631\u0629"}) {
        context.fonts().cover(text);
    }
    if (state.range(0) == 1) context.fonts().cover("\U00020BB7 \U0001F319");
    ImGuiIO& io = ImGui::GetIO();
    context.fonts().note_pixels_per_point(1.0f, context.now());
    context.fonts().bake(*io.Fonts, io);
    char32_t next = 0x4E00;  // CJK Unified Ideographs
    for (auto _ : state) {
        char text[5] = {};
        ImTextCharToUtf8(text, static_cast<unsigned int>(next++));
        context.fonts().cover(text);
        context.fonts().bake(*io.Fonts, io);
    }
    int glyphs = 0;
    for (const ImFont* font : io.Fonts->Fonts) glyphs += font->Glyphs.Size;
    state.counters["glyphs"] = glyphs;
    state.counters["atlas_height"] = io.Fonts->TexHeight;
}

BENCHMARK(BM_RebakeForANewCharacter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_BakeStudioFonts)->Arg(100)->Arg(150)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BakeStudioFontsLatinOnly)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
