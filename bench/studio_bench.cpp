// Reading and writing the studio documents at their working sizes: a library of 100 projects and
// 50 installations, and a release catalogue of 1,000 releases.
#include <benchmark/benchmark.h>

#include <string>

#include "core/json/document.hpp"
#include "studio/catalog.hpp"
#include "studio/library.hpp"

namespace {

using sorvel::studio::Catalog;
using sorvel::studio::Library;

// Fills the library by fixed rules, so every run measures the same data. The backslashes in the
// paths and the quotes in the names must be escaped in JSON, which puts escape handling into both
// reading and writing.
Library make_library() {
    Library library;
    for (int i = 0; i < 100; ++i) {
        const std::string n = std::to_string(i);
        library.projects.push_back(
            {"C:\\Users\\author\\Sorvel Projects\\Story number " + n,
             "A story called \"" + n + "\"",
             i % 3 == 0 ? std::nullopt : std::optional<std::string>("1." + n + ".0")});
        // Follows the push_back, so back() is the project just added. The entry is made even for
        // each third project, which has no version of its own, so the map gets 100 distinct keys.
        library.last_saved["1." + n + ".0"] = library.projects.back().root;
    }
    for (int i = 0; i < 50; ++i) {
        const std::string version = "1." + std::to_string(i) + ".0";
        library.installations.push_back(
            {version, "C:\\Users\\author\\AppData\\Local\\Sorvel\\editors\\" + version,
             i % 5 == 0 ? "preview" : "stable"});
    }
    return library;
}

// The records are filled by position, so a change in the order of the members of these types must
// be repeated here.
Catalog make_catalog() {
    Catalog catalog{1, "SorvelEditor", {}, {}};
    for (int i = 0; i < 1000; ++i) {
        // Splits the index so that all 1,000 versions differ: 257 gives 2.57.0, and the last, 999,
        // gives 9.99.0.
        const std::string version = std::to_string(i / 100) + "." + std::to_string(i % 100) + ".0";
        catalog.releases.push_back(
            {version, i % 4 == 0 ? "preview" : "stable",
             "https://releases.wrenmoor.example/downloads/sorvel-editor/" + version + ".zip",
             180'000'000ull + static_cast<std::uint64_t>(i), std::string(64, 'c'), 1,
             "Fixes and improvements in " + version + ".\nSee the news for details."});
    }
    for (int i = 0; i < 20; ++i) {
        catalog.news.push_back({"News " + std::to_string(i), "2026-12-01", "Body text of the item.",
                                "https://news.wrenmoor.example/" + std::to_string(i)});
    }
    return catalog;
}

void read_library(benchmark::State& state) {
    // The input is made once, outside the loop, by the library's own writer, so the reader is
    // timed on indented text in the form the program itself produces.
    const std::string text = *sorvel::studio::write_library_pretty(make_library());
    for (auto _ : state) {
        auto library = sorvel::studio::parse_library_json(text);
        if (!library) state.SkipWithError(library.error().c_str());
        benchmark::DoNotOptimize(library);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(read_library)->Unit(benchmark::kMicrosecond);

void write_library(benchmark::State& state) {
    const Library library = make_library();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto text = sorvel::studio::write_library_pretty(library);
        // Adds up the lengths actually written, so the throughput refers to output bytes, not to
        // the size of the library in memory.
        bytes += text->size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(write_library)->Unit(benchmark::kMicrosecond);

void read_catalog(benchmark::State& state) {
    // Compact text has no indentation to skip, so the bytes per second here are not directly
    // comparable with those of read_library, which reads indented text.
    const std::string text =
        sorvel::json::write_document(make_catalog(), sorvel::json::Layout::compact);
    for (auto _ : state) {
        auto catalog = sorvel::studio::parse_catalog_json(text);
        if (!catalog) state.SkipWithError(catalog.error().c_str());
        benchmark::DoNotOptimize(catalog);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(read_catalog)->Unit(benchmark::kMicrosecond);

// A new string every time (about 400 KB indented): the string grows by doubling from 128 bytes,
// and fresh memory costs page faults, more on virtual machines; the hub never writes a catalogue.
void write_catalog(benchmark::State& state, sorvel::json::Layout layout) {
    const Catalog catalog = make_catalog();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The string is created and freed within each pass, so both costs are part of the time;
        // write_catalog_into_buffer leaves them out.
        auto text = sorvel::json::write_document(catalog, layout);
        bytes += text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
// The second argument becomes part of the reported name, write_catalog/indented, and the third is
// passed as the layout.
BENCHMARK_CAPTURE(write_catalog, indented, sorvel::json::Layout::indented)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(write_catalog, compact, sorvel::json::Layout::compact)
    ->Unit(benchmark::kMicrosecond);

// Into one buffer kept between writes, as a caller that writes documents repeatedly does: once
// the buffer has grown, a write touches no new memory.
void write_catalog_into_buffer(benchmark::State& state, sorvel::json::Layout layout) {
    const Catalog catalog = make_catalog();
    // Starts empty, so the first timed passes include its growth; over many iterations that share
    // becomes small.
    std::string buffer;
    std::size_t bytes = 0;
    for (auto _ : state) {
        sorvel::json::write_document(catalog, layout, buffer);
        // Counts one document per pass, which relies on the write replacing the old content and
        // not appending to it.
        bytes += buffer.size();
        benchmark::DoNotOptimize(buffer);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK_CAPTURE(write_catalog_into_buffer, indented, sorvel::json::Layout::indented)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(write_catalog_into_buffer, compact, sorvel::json::Layout::compact)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main, as project_bench.cpp does by hand, so the two must be linked into separate
// programs.
BENCHMARK_MAIN();
