// Reading, writing, validating and opening a large manifest, against RapidJSON and simdjson, with
// the ratios of one run printed at its end.
//
// Absolute times on a shared machine vary between runs; the ratios of one run do not, so the
// program prints them. Writes run twice, before and after the readers have allocated and freed
// large blocks, since the C library's choice of serving a block from the heap or by mapping fresh
// pages depends on what the process freed before; each write reports the minor page faults it
// takes per call.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <simdjson.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/manifest_generator.hpp"
#include "core/json/document.hpp"
#include "core/model/project.hpp"
#include "core/model/project_writer.hpp"
#include "core/storage/file_io.hpp"
#include "core/storage/project_folder.hpp"
#include "core/validate/validate.hpp"

namespace {

using sorvel::model::Project;

// The benchmark manifest (about 16.8 MB, above the manifest limit): the yardstick of every reader.
const std::string& manifest() {
    // Built on the first call and kept until the process ends, so every user shares one text by
    // reference. 16 << 20 asks the generator for 16,777,216 bytes; the real length differs a
    // little, so byte counts come from size() and not from this target.
    static const std::string text = sorvel::bench::generate_manifest(16 << 20);
    return text;
}

// Parsed once on the first call, then shared read-only by the write and validation benchmarks. A
// refusal ends the process, because those benchmarks would have nothing to work on.
const Project& manifest_project() {
    static const Project project = [] {
        auto read = sorvel::model::parse_project_json(manifest());
        if (!read) {
            std::fprintf(stderr, "the benchmark manifest is refused: %s\n", read.error().c_str());
            std::exit(1);
        }
        // Dereferencing gives an lvalue, so without the move the whole project would be copied out
        // of the result.
        return std::move(*read);
    }();
    return project;
}

// The count covers all threads since the process started and only grows, so a single reading says
// nothing: callers take one before their loop and subtract it afterwards.
long minor_faults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Reports the minor page faults taken since `before`, per call.
void report_faults(benchmark::State& state, long before) {
    // The flag makes the library divide by the iteration count: 12,000 new faults over 30
    // iterations are reported as 400. RatioReporter looks the counter up by this exact name.
    state.counters["faults_per_call"] = benchmark::Counter(
        static_cast<double>(minor_faults() - before), benchmark::Counter::kAvgIterations);
}

// Call it after the timed loop, when iterations() holds the number of passes made. The library
// divides the product by the elapsed time: 10 passes over 1,000 bytes count as 10,000 bytes
// processed.
void set_bytes(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes));
}

// ---- Reading the same bytes ----

void read_project(benchmark::State& state) {
    const std::string& text = manifest();
    const long before = minor_faults();
    for (auto _ : state) {
        // The result lives inside the loop body, so freeing the previous project is timed along
        // with building the next one. The RapidJSON passes pay for their documents in the same
        // way.
        auto project = sorvel::model::parse_project_json(text);
        if (!project) state.SkipWithError(project.error().c_str());
        benchmark::DoNotOptimize(project);
    }
    report_faults(state, before);
    set_bytes(state, manifest().size());
}

void rapidjson_dom(benchmark::State& state) {
    const std::string& text = manifest();
    const long before = minor_faults();
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        if (document.HasParseError()) state.SkipWithError("RapidJSON refused the manifest");
        benchmark::DoNotOptimize(document);
    }
    report_faults(state, before);
    set_bytes(state, manifest().size());
}

// In situ: strings are decoded inside the text, which is restored (untimed) before each pass.
void rapidjson_dom_insitu(benchmark::State& state) {
    // A private copy, because parsing in situ overwrites its input and manifest() is shared by the
    // other benchmarks. The string's terminating zero is what ends the parse, as ParseInsitu takes
    // no length.
    std::string buffer = manifest();
    for (auto _ : state) {
        state.PauseTiming();
        // Copies over the existing characters without resizing, which works because the buffer was
        // made from the same text and keeps its length.
        std::copy(manifest().begin(), manifest().end(), buffer.begin());
        state.ResumeTiming();
        rapidjson::Document document;
        document.ParseInsitu(buffer.data());
        if (document.HasParseError()) state.SkipWithError("RapidJSON refused the manifest");
        benchmark::DoNotOptimize(document);
    }
    set_bytes(state, manifest().size());
}

void simdjson_dom(benchmark::State& state) {
    // simdjson reads a little past the end of its input, so the text is copied into a string with
    // the padding it needs.
    const simdjson::padded_string text(manifest());
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    // An untimed first parse lets the parser grow its internal buffers. The timed passes reuse
    // them, so this benchmark measures a warmed-up parser, while read_project builds a new result
    // each time.
    if (parser.parse(text).get(root) != simdjson::SUCCESS) {
        state.SkipWithError("simdjson refused the manifest");
        return;
    }
    const long before = minor_faults();
    for (auto _ : state) {
        // Each parse overwrites the parser's own storage, so an element from the previous pass
        // must not be used after this call.
        if (parser.parse(text).get(root) != simdjson::SUCCESS)
            state.SkipWithError("simdjson refused the manifest");
        benchmark::DoNotOptimize(root);
    }
    report_faults(state, before);
    set_bytes(state, manifest().size());
}

// Visits every value of an On-Demand document (every key, string, number and literal), counting
// them; On-Demand reads a value only when it is asked for.
std::size_t walk(simdjson::ondemand::value value) {
    // Asking for the type only looks at the start of the value and does not consume it, so the
    // matching getter can still read it below.
    simdjson::ondemand::json_type type;
    if (value.type().get(type) != simdjson::SUCCESS) return 0;
    // One for the value itself; the cases add one more when the content is non-empty, positive or
    // true, so the result depends on decoded content and the decoding cannot be skipped. For
    // {"a":[1,"x",null]} the three elements give 2 each, the array 1 + 6 = 7, and the object 1 + 7
    // + 1 for its key = 9.
    std::size_t count = 1;
    switch (type) {
        case simdjson::ondemand::json_type::object:
            for (auto member : value.get_object()) {
                std::string_view key;
                // Unescaping forces the key to be decoded, as the DOM readers do, where the raw
                // key would only be located.
                if (member.unescaped_key().get(key) != simdjson::SUCCESS) return 0;
                count += walk(member.value()) + (key.size() > 0);
            }
            break;
        case simdjson::ondemand::json_type::array:
            for (auto element : value.get_array()) count += walk(element.value());
            break;
        case simdjson::ondemand::json_type::string:
            count += value.get_string().value().size() > 0;
            break;
        case simdjson::ondemand::json_type::number:
            // Only the conversion to double matters here: zero and negative numbers are decoded
            // too but add nothing beyond their 1.
            count += value.get_double().value() > 0;
            break;
        case simdjson::ondemand::json_type::boolean:
            count += value.get_bool().value();
            break;
        case simdjson::ondemand::json_type::null:
            count += value.is_null().value();
            break;
    }
    return count;
}

void simdjson_ondemand_walk(benchmark::State& state) {
    const simdjson::padded_string text(manifest());
    simdjson::ondemand::parser parser;
    for (auto _ : state) {
        // An On-Demand document is consumed as it is walked, so each pass starts a new one over
        // the same padded text. The parser stays outside the loop to keep its buffers.
        auto document = parser.iterate(text);
        simdjson::ondemand::value root;
        if (document.get_value().get(root) != simdjson::SUCCESS) {
            state.SkipWithError("simdjson refused the manifest");
            break;
        }
        // The walk is the larger part of the measurement: iterate() only indexes the structure, so
        // without it the values would go unread and the time could not be set against the DOM
        // readers.
        benchmark::DoNotOptimize(walk(root));
    }
    set_bytes(state, manifest().size());
}

void validate_project(benchmark::State& state) {
    for (auto _ : state) {
        // The qualified name is needed, since the unqualified one would find this benchmark. Any
        // message counts as a failure, because the generated manifest is meant to be valid.
        auto messages = sorvel::validate::validate_project(manifest_project());
        if (!messages.empty()) state.SkipWithError(messages.front().c_str());
        benchmark::DoNotOptimize(messages);
    }
}

// ---- Writing ----

// Into one buffer kept across calls, after one call that grows it.
template <sorvel::json::Layout layout>
void write_reused(benchmark::State& state) {
    std::string text;
    // Runs before the fault count is taken, so the page faults of growing the buffer are not
    // charged to the timed calls.
    sorvel::json::write_document(manifest_project(), layout, text);
    const long before = minor_faults();
    for (auto _ : state) {
        sorvel::json::write_document(manifest_project(), layout, text);
        benchmark::DoNotOptimize(text.data());
    }
    report_faults(state, before);
    // Takes the final length as that of every call, which holds because the same project and
    // layout are written each time and each write replaces the text.
    set_bytes(state, text.size());
}

// A new string each call (the string-returning form).
template <std::string (*Write)(const Project&)>
void write_new(benchmark::State& state) {
    std::size_t written = 0;
    const long before = minor_faults();
    for (auto _ : state) {
        // Allocating the string, growing it and freeing it at the end of the body all fall into
        // the timed region, which is the difference from write_reused.
        std::string text = Write(manifest_project());
        written = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    report_faults(state, before);
    set_bytes(state, written);
}

// Parsed once and kept, so that the RapidJSON writers are timed on writing alone. main calls this
// before any benchmark runs.
const rapidjson::Document& rapidjson_document() {
    static const rapidjson::Document document = [] {
        rapidjson::Document parsed;
        parsed.Parse(manifest().data(), manifest().size());
        return parsed;
    }();
    return document;
}

// RapidJSON writing its DOM of the same manifest into one buffer kept across calls.
template <template <class> class Writer>
void rapidjson_write(benchmark::State& state) {
    rapidjson::StringBuffer buffer;
    const auto write = [&] {
        // Clear resets the length but keeps the memory, which makes this comparable with
        // write_reused. A new writer is made per call because a RapidJSON writer that has finished
        // a root value does not accept another without a reset.
        buffer.Clear();
        Writer<rapidjson::StringBuffer> writer(buffer);
        // Only the pretty writer has SetIndent, so the check lets one template serve both writers.
        // Two spaces replace RapidJSON's default of four.
        if constexpr (requires { writer.SetIndent(' ', 2); }) writer.SetIndent(' ', 2);
        rapidjson_document().Accept(writer);
    };
    write();
    const long before = minor_faults();
    for (auto _ : state) {
        write();
        benchmark::DoNotOptimize(buffer.GetString());
    }
    report_faults(state, before);
    set_bytes(state, buffer.GetSize());
}
// The RapidJSON writers have further template parameters with defaults; these aliases leave just
// the buffer, as the template parameter of rapidjson_write requires.
template <class Buffer>
using PlainWriter = rapidjson::Writer<Buffer>;
template <class Buffer>
using PrettyWriter = rapidjson::PrettyWriter<Buffer>;

// ---- Opening a project folder ----

// A project folder holding a generated manifest that fits the manifest limit and its story.
class ProjectFolder {
public:
    ProjectFolder() {
        // The generator meets its target only approximately, so it is asked for 256 KiB (262,144
        // bytes) less than the limit. The check below stops the program if that margin is not
        // enough.
        const std::string text = sorvel::bench::generate_manifest(
            sorvel::storage::project_manifest_limit - (std::size_t{256} << 10));
        if (text.size() > sorvel::storage::project_manifest_limit) {
            std::fprintf(stderr, "the openable manifest is over the limit\n");
            std::exit(1);
        }
        // The process id keeps two simultaneous runs from writing into, or removing, each other's
        // folder.
        root_ =
            std::filesystem::temp_directory_path() / ("sorvel-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(root_ / "story");
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before anything opens it. Binary mode prevents newline translation, so the file
        // has exactly text.size() bytes.
        std::ofstream(root_ / "project.sorvel.json", std::ios::binary) << text;
        std::ofstream(root_ / "story" / "main.sorvel", std::ios::binary) << "label start\n";
        size_ = text.size();
    }
    ~ProjectFolder() {
        // The overload with an error code reports failure without throwing, which matters in a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    std::string root() const { return root_.string(); }
    std::string manifest_path() const { return (root_ / "project.sorvel.json").string(); }
    std::size_t size() const { return size_; }

private:
    std::filesystem::path root_;
    std::size_t size_ = 0;
};

const ProjectFolder& project_folder() {
    // The folder is created on first use and removed when the static is destroyed at normal exit.
    // Callers fetch it before their loops, so creating it is not timed.
    static const ProjectFolder folder;
    return folder;
}

void open_project(benchmark::State& state) {
    const std::string root = project_folder().root();
    for (auto _ : state) {
        auto opened = sorvel::storage::open_project(root);
        if (!opened) state.SkipWithError(opened.error().c_str());
        benchmark::DoNotOptimize(opened);
    }
    set_bytes(state, project_folder().size());
}

// What opening does at least: read the manifest, read it as a project and validate it.
void read_parse_validate(benchmark::State& state) {
    const std::string path = project_folder().manifest_path();
    for (auto _ : state) {
        auto text =
            sorvel::storage::read_file_limited(path, sorvel::storage::project_manifest_limit);
        if (!text) {
            state.SkipWithError(text.error().c_str());
            // Leaves the loop at once, because the next step dereferences the text; the same holds
            // for the project below.
            break;
        }
        auto project = sorvel::model::parse_project_json(*text);
        if (!project) {
            state.SkipWithError(project.error().c_str());
            break;
        }
        auto messages = sorvel::validate::validate_project(*project);
        benchmark::DoNotOptimize(messages);
    }
    set_bytes(state, project_folder().size());
}

// ---- The ratios of this run ----

// Prints as the console does and keeps each benchmark's median time per call and its counters.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions the library also reports aggregates such as the mean; only real
            // measurements are kept, since the medians are computed here. The zero check protects
            // the division below.
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
                continue;
            Result& result = results_[run.run_name.function_name];
            // Accumulated time is in seconds for all iterations, so this is seconds per call;
            // print_ratios multiplies by 1e3 for milliseconds.
            result.times.push_back(run.real_accumulated_time / static_cast<double>(run.iterations));
            if (const auto f = run.counters.find("faults_per_call"); f != run.counters.end())
                result.faults.push_back(f->second.value);
        }
    }

    void print_ratios() const {
        std::printf("\nRatios of this run (medians over repetitions; spread is min to max)\n");
        const auto row = [&](const char* name, const char* reference) {
            const Result* a = find(name);
            const Result* b = find(reference);
            // A benchmark left out by a filter or failed has no result, so its row is dropped
            // silently. The names here must therefore match the registered ones exactly.
            if (a == nullptr || b == nullptr) return;
            std::printf("  %-42s %8.2f ms  %5.2f x the time of %s  (spread %.0f%%)\n", name,
                        median(a->times) * 1e3, median(a->times) / median(b->times), reference,
                        spread(a->times) * 100);
        };
        std::printf("Reading the same %zu bytes:\n", manifest().size());
        // read_project is also compared with itself, giving a row of 1.00 that shows its absolute
        // time.
        for (const char* other : {"read_project", "rapidjson_dom", "rapidjson_dom_insitu",
                                  "simdjson_dom", "simdjson_ondemand_walk"})
            row(other, "read_project");
        for (const char* order : {"before_reads", "after_reads"}) {
            std::printf("Writing, %s:\n", order);
            for (const char* layout : {"compact", "pretty"}) {
                const std::string reused = std::string("write_") + layout + "_reused/" + order;
                for (const std::string& name :
                     {reused, std::string("write_") + layout + "_new/" + order,
                      std::string("rapidjson_") +
                          (layout == std::string("pretty") ? "pretty_writer/" : "writer/") + order})
                    row(name.c_str(), reused.c_str());
            }
        }
        std::printf("Minor page faults per call:\n");
        for (const auto& [name, result] : results_) {
            if (!result.faults.empty())
                std::printf("  %-42s %10.1f\n", name.c_str(), median(result.faults));
        }
        std::printf("Opening a project (manifest of %zu bytes, within the limit):\n",
                    project_folder().size());
        row("open_project", "read_parse_validate");
        row("read_parse_validate", "read_parse_validate");
    }

private:
    struct Result {
        std::vector<double> times;
        std::vector<double> faults;
    };
    const Result* find(const std::string& name) const {
        const auto found = results_.find(name);
        return found == results_.end() ? nullptr : &found->second;
    }
    // Takes a copy because it sorts. It needs at least one value: {3, 1, 2} gives 2, and {1, 2, 3,
    // 4} gives (2 + 3) / 2 = 2.5.
    static double median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const std::size_t n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }
    // The range relative to the median: times of 90, 100 and 120 give 30 / 100 = 0.3, printed as
    // 30%.
    static double spread(const std::vector<double>& values) {
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        return (*high - *low) / median(values);
    }
    std::map<std::string, Result> results_;
};

// The suffix keeps the two registrations of each write apart, and print_ratios rebuilds the same
// names from its parts.
void register_writes(const std::string& order) {
    const auto add = [&](const std::string& name, void (*fn)(benchmark::State&)) {
        benchmark::RegisterBenchmark((name + "/" + order).c_str(), fn)
            ->Unit(benchmark::kMillisecond);
    };
    add("write_compact_reused", write_reused<sorvel::json::Layout::compact>);
    add("write_compact_new", write_new<sorvel::model::write_project_compact>);
    add("rapidjson_writer", rapidjson_write<PlainWriter>);
    add("write_pretty_reused", write_reused<sorvel::json::Layout::indented>);
    add("write_pretty_new", write_new<sorvel::model::write_project_pretty>);
    add("rapidjson_pretty_writer", rapidjson_write<PrettyWriter>);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Both shared inputs are built here, so their one-time parsing falls into no benchmark's time
    // or fault count.
    manifest_project();
    rapidjson_document();
    // Benchmarks run in registration order by default, so the position of the two register_writes
    // calls around the readers is what gives "before" and "after" their meaning.
    register_writes("before_reads");
    const auto add = [](const char* name, void (*fn)(benchmark::State&)) {
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond);
    };
    add("read_project", read_project);
    add("rapidjson_dom", rapidjson_dom);
    add("rapidjson_dom_insitu", rapidjson_dom_insitu);
    add("simdjson_dom", simdjson_dom);
    add("simdjson_ondemand_walk", simdjson_ondemand_walk);
    add("validate_project", validate_project);
    register_writes("after_reads");
    add("open_project", open_project);
    add("read_parse_validate", read_parse_validate);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    return 0;
}
