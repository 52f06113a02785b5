// Time from process start to the first drawn frame: the window framework against a bare
// GLFW + Dear ImGui window doing the same work. Needs a display (DISPLAY).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "ui/tests/child_process.hpp"

namespace {

void first_frame(benchmark::State& state, const char* program) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: set DISPLAY (for example under xvfb-run)");
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const sorvel::test::ChildResult result = sorvel::test::run_child(program, {});
        long long shown = 0;
        try {
            shown = std::stoll(result.error_output);
        } catch (...) {
        }
        if (result.exit_code != 0 || shown == 0) {
            state.SkipWithError(("the probe failed: " + result.error_output).c_str());
            return;
        }
        const auto elapsed = std::chrono::nanoseconds(shown) - start.time_since_epoch();
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    }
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

}  // namespace

BENCHMARK_MAIN();
