// Remembering a project in a full library (it opens the project, reads, writes and flushes the
// library file) and comparing typical roots.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/platform/environment.hpp"
#include "core/platform/temp.hpp"
#include "core/storage/starter.hpp"
#include "editors/library_store.hpp"
#include "editors/roots.hpp"

namespace {

using sorvel::studio::Library;

// A studio home and a project in a temporary folder, with a library of 100 projects and 50
// installations; removed when the benchmark ends.
struct FullLibrary {
    sorvel::platform::TempFolder folder;
    std::string project;
    Library library;
};

// Each step's failure comes back as text for the benchmark to report. The order matters: the home
// variable is set before save_library runs, so the library goes under the temporary home.
[[nodiscard]] std::expected<FullLibrary, std::string> make_full_library() {
    auto folder = sorvel::platform::TempFolder::create_in(
        std::filesystem::temp_directory_path().string(), "sorvel-bench-");
    if (!folder) return std::unexpected(folder.error());
    const std::string home = sorvel::platform::join_path(folder->path(), "home");
    if (!sorvel::platform::set_environment_variable("SORVEL_STUDIO_HOME", home)) {
        return std::unexpected(std::string("cannot set SORVEL_STUDIO_HOME"));
    }
    auto created = sorvel::storage::create_project_from_starter(
        sorvel::platform::join_path(folder->path(), "project"), "Benchmark");
    if (!created) return std::unexpected(created.error());
    Library library;
    // These are records only: no folder is created for them, and the project created above is not
    // among them. For i = 7 the record holds the path ending "/projects/story-7", "Story 7" and
    // "1.7.0".
    for (int i = 0; i < 100; ++i) {
        library.projects.push_back({folder->path() + "/projects/story-" + std::to_string(i),
                                    "Story " + std::to_string(i), "1." + std::to_string(i) + ".0"});
    }
    // Versions run from 1.0.0 to 1.49.0, so projects 0 to 49 name an installed version and
    // projects 50 to 99 name one that is not in the library.
    for (int i = 0; i < 50; ++i) {
        library.installations.push_back({"1." + std::to_string(i) + ".0",
                                         folder->path() + "/editors/1." + std::to_string(i) + ".0",
                                         "stable"});
    }
    if (auto saved = sorvel::editors::save_library(library); !saved) {
        return std::unexpected(saved.error());
    }
    // The folder is moved out last, once every path that needs folder->path() has been built; its
    // new owner keeps the directory in being while the benchmark runs.
    return FullLibrary{std::move(*folder), created->root, std::move(library)};
}

void remember_project(benchmark::State& state) {
    // Built before the loop, so its cost is not timed. The benchmark library may call this
    // function several times to settle the iteration count, and each call starts from a new folder
    // and library.
    auto full = make_full_library();
    if (!full) {
        state.SkipWithError(full.error().c_str());
        return;
    }
    for (auto _ : state) {
        auto remembered = sorvel::editors::remember_project(full->library, full->project, true);
        if (!remembered) state.SkipWithError(remembered.error().c_str());
    }
}
BENCHMARK(remember_project)->Unit(benchmark::kMillisecond);

// Passing a and b through DoNotOptimize makes the compiler assume they may have changed, so it
// cannot work the comparison out once and reuse it; passing the result keeps the call from being
// dropped as unused.
void compare_with(benchmark::State& state, bool (*compare)(std::string_view, std::string_view),
                  std::string a, std::string b) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(compare(a, b));
    }
}
// This platform's rule, and the Windows grammar (the rule of the Windows build) on any platform.
void compare_roots(benchmark::State& state, std::string a, std::string b) {
    // The qualified name is needed: plain compare_roots would mean this benchmark function.
    compare_with(state, sorvel::editors::compare_roots, std::move(a), std::move(b));
}
void same_windows_root(benchmark::State& state, std::string a, std::string b) {
    compare_with(state, sorvel::editors::same_windows_root, std::move(a), std::move(b));
}
// The second spelling adds a doubled slash, a "." component and a trailing slash.
BENCHMARK_CAPTURE(compare_roots, posix_same_spelled_apart,
                  "/home/ana/Sorvel Projects/My visual novel",
                  "/home/ana//Sorvel Projects/./My visual novel/");
// The second path is the first with " 2" added, so they agree over the whole length of the shorter
// one.
BENCHMARK_CAPTURE(compare_roots, posix_different_last, "/home/ana/Sorvel Projects/My visual novel",
                  "/home/ana/Sorvel Projects/My visual novel 2");
BENCHMARK_CAPTURE(same_windows_root, windows_same_drive_case,
                  "\\\\?\\C:\\Users\\Ana\\Documents\\Sorvel Projects\\My visual novel",
                  "\\\\?\\c:\\Users\\Ana\\Documents\\Sorvel Projects\\My visual novel\\");
BENCHMARK_CAPTURE(same_windows_root, windows_different_last,
                  "\\\\?\\C:\\Users\\Ana\\Documents\\Sorvel Projects\\My visual novel",
                  "\\\\?\\C:\\Users\\Ana\\Documents\\Sorvel Projects\\My visual novel 2");

}  // namespace

BENCHMARK_MAIN();
