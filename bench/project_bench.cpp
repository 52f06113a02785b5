// Reading (and, as they exist, writing and validating) a large manifest, against RapidJSON's DOM.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <string>

#include "bench/manifest_generator.hpp"
#include "core/model/project.hpp"

namespace {

const std::string& manifest() {
    static const std::string text = sorvel::bench::generate_manifest(16 << 20);
    return text;
}

void read_project(benchmark::State& state) {
    const std::string& text = manifest();
    for (auto _ : state) {
        auto project = sorvel::model::parse_project_json(text);
        if (!project) state.SkipWithError(project.error().c_str());
        benchmark::DoNotOptimize(project);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(read_project)->Unit(benchmark::kMillisecond);

void rapidjson_dom_parse(benchmark::State& state) {
    const std::string& text = manifest();
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        if (document.HasParseError()) state.SkipWithError("RapidJSON refused the manifest");
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(rapidjson_dom_parse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
