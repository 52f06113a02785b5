// Time from process start to the first drawn frame: the window framework against a bare
// GLFW + Dear ImGui window doing the same work. Needs a display (DISPLAY).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "testing/processes/child_process.hpp"

namespace {

// Seconds from starting the probe to its first shown frame; none when the probe failed (the
// error is set on the state).
std::optional<double> time_to_first_frame(benchmark::State& state, const char* program) {
    const auto start = std::chrono::steady_clock::now();
    const sorvel::test::ChildResult result = sorvel::test::run_child(program, {});
    long long shown = 0;
    try {
        shown = std::stoll(result.error_output);
    } catch (...) {
    }
    if (result.exit_code != 0 || shown == 0) {
        state.SkipWithError(("the probe failed: " + result.error_output).c_str());
        return std::nullopt;
    }
    return std::chrono::duration<double>(std::chrono::nanoseconds(shown) - start.time_since_epoch())
        .count();
}

bool have_display(benchmark::State& state) {
    if (std::getenv("DISPLAY")) return true;
    state.SkipWithError("no display: set DISPLAY (for example under xvfb-run)");
    return false;
}

void first_frame(benchmark::State& state, const char* program) {
    if (!have_display(state)) return;
    for (auto _ : state) {
        const auto seconds = time_to_first_frame(state, program);
        if (!seconds) return;
        state.SetIterationTime(*seconds);
    }
}

// Both programs in turn, so that a changing machine load hits both alike; the time is the
// framework's, the counter the ratio of the sums.
void framework_over_bare(benchmark::State& state, const char* framework_probe,
                         const char* bare_probe) {
    if (!have_display(state)) return;
    double framework = 0.0, bare = 0.0;
    for (auto _ : state) {
        const auto ours = time_to_first_frame(state, framework_probe);
        const auto theirs = time_to_first_frame(state, bare_probe);
        if (!ours || !theirs) return;
        framework += *ours;
        bare += *theirs;
        state.SetIterationTime(*ours);
    }
    state.counters["ratio"] = framework / bare;
}

BENCHMARK_CAPTURE(first_frame, framework, SORVEL_FIRST_FRAME_PROBE)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(first_frame, framework_with_studio_fonts, SORVEL_FONTS_FIRST_FRAME_PROBE)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(first_frame, bare_glfw_imgui, SORVEL_BARE_FIRST_FRAME_PROBE)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(first_frame, bare_glfw_imgui_with_studio_fonts,
                  SORVEL_BARE_FONTS_FIRST_FRAME_PROBE)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

BENCHMARK_CAPTURE(framework_over_bare, default_font, SORVEL_FIRST_FRAME_PROBE,
                  SORVEL_BARE_FIRST_FRAME_PROBE)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(framework_over_bare, studio_fonts, SORVEL_FONTS_FIRST_FRAME_PROBE,
                  SORVEL_BARE_FONTS_FIRST_FRAME_PROBE)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
// The hub's start-up cost of its fonts: the framework with the studio's fonts against a bare
// window with the toolkit's default font.
BENCHMARK_CAPTURE(framework_over_bare, studio_fonts_over_bare_default_font,
                  SORVEL_FONTS_FIRST_FRAME_PROBE, SORVEL_BARE_FIRST_FRAME_PROBE)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

BENCHMARK_MAIN();
