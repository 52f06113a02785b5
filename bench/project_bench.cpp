// Reading (and, as they exist, writing and validating) a large manifest, against RapidJSON's DOM.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>

#include "bench/manifest_generator.hpp"
#include "core/model/project.hpp"
#include "core/model/project_writer.hpp"
#include "core/validate/validate.hpp"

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

void validate_project(benchmark::State& state) {
    const auto project = sorvel::model::parse_project_json(manifest());
    if (!project) {
        state.SkipWithError(project.error().c_str());
        return;
    }
    for (auto _ : state) {
        auto messages = sorvel::validate::validate_project(*project);
        if (!messages.empty()) state.SkipWithError(messages.front().c_str());
        benchmark::DoNotOptimize(messages);
    }
}
BENCHMARK(validate_project)->Unit(benchmark::kMillisecond);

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

// Writing: the manifest's project in both layouts, against RapidJSON writing its DOM of the same
// manifest. Bytes processed are the bytes written.
template <std::string (*Write)(const sorvel::model::Project&)>
void write_project(benchmark::State& state) {
    const auto project = sorvel::model::parse_project_json(manifest());
    if (!project) {
        state.SkipWithError(project.error().c_str());
        return;
    }
    std::size_t written = 0;
    for (auto _ : state) {
        std::string text = Write(*project);
        written = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * written));
}
BENCHMARK(write_project<sorvel::model::write_project_pretty>)
    ->Name("write_project_pretty")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(write_project<sorvel::model::write_project_compact>)
    ->Name("write_project_compact")
    ->Unit(benchmark::kMillisecond);

template <template <class> class Writer>
void rapidjson_write(benchmark::State& state) {
    rapidjson::Document document;
    document.Parse(manifest().data(), manifest().size());
    if (document.HasParseError()) {
        state.SkipWithError("RapidJSON refused the manifest");
        return;
    }
    std::size_t written = 0;
    for (auto _ : state) {
        rapidjson::StringBuffer buffer;
        Writer<rapidjson::StringBuffer> writer(buffer);
        if constexpr (requires { writer.SetIndent(' ', 2); }) writer.SetIndent(' ', 2);
        document.Accept(writer);
        written = buffer.GetSize();
        benchmark::DoNotOptimize(buffer.GetString());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * written));
}
template <class Buffer>
using PlainWriter = rapidjson::Writer<Buffer>;
template <class Buffer>
using PrettyWriter = rapidjson::PrettyWriter<Buffer>;
BENCHMARK(rapidjson_write<PrettyWriter>)
    ->Name("rapidjson_pretty_writer")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(rapidjson_write<PlainWriter>)->Name("rapidjson_writer")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
