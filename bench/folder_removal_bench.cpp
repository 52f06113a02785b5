// Removing a deep chain of folders, as a staging folder or a temporary folder is removed: the
// time per tree (making the tree is not timed).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "core/platform/files.hpp"
#include "core/platform/held_folder.hpp"
#include "core/platform/temp.hpp"
#include "testing/base/deep_tree.hpp"

namespace {

// With held true, the timed part takes hold of the tree with hold_folder and hands that hold to
// remove_held_folder; with false, remove_tree gets just the path.
template <bool held>
void BM_RemoveDeepTree(benchmark::State& state) {
    const auto depth = static_cast<std::size_t>(state.range(0));
    auto folder = sorvel::platform::TempFolder::create_in(
        std::filesystem::temp_directory_path().string(), "sorvel-bench-");
    if (!folder) {
        state.SkipWithError(folder.error().c_str());
        return;
    }
    // The tree sits one level below the temporary folder, so each pass can remove it whole and the
    // next can build it again at the same path.
    const std::string root = folder->path() + "/stage";
    sorvel::test::DeepTreeContent content;
    // For a depth of 1,000 this asks for files at levels 1, 500 and 1,000.
    content.file_levels = {1, depth / 2, depth};
    for (auto _ : state) {
        state.PauseTiming();
        if (!sorvel::test::make_deep_tree(root, depth, content)) {
            state.SkipWithError("the tree cannot be made");
            return;
        }
        state.ResumeTiming();
        if constexpr (held) {
            auto staging = sorvel::platform::hold_folder(root);
            // The hold is moved into the removal, so staging must not be used after this.
            if (staging) sorvel::platform::remove_held_folder(std::move(*staging));
        } else {
            sorvel::platform::remove_tree(root);
        }
    }
}
BENCHMARK(BM_RemoveDeepTree<true>)->Arg(1'000)->Arg(20'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveDeepTree<false>)->Arg(1'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
