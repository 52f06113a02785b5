// Refusing packages before their central directory is parsed, in the delivery program and in the
// shipped script under PowerShell 7 (fixture mode): each runs as a child process whose maximum
// resident set (its own or a waited-for child's, wait4) is the counter `peak_MiB`, and whose wall
// time is the benchmark's time.
// - Too many entries: archives naming one empty file in about one and ten million central
//   directory records of 47 bytes, a count that wrapped around the end record's 16 bits (15 and
//   152 times 65,536 records and 4 more, declaring 4) and ZIP64 end records declaring every record.
// - Damaged: a directory of 9,999 records under 2,979 valid end records filling the last 64 KiB
//   (about 1 MB), every one of which libzip would weigh by reading each entry's local header.
// Each archive is written once into a temporary folder (the ten-million ones take about 470 MB)
// that is removed at the end.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "editors/delivery/script_messages.hpp"
#include "testing/release/delivery_job.hpp"
#include "testing/release/package_file.hpp"
#include "testing/release/powershell.hpp"
#include "testing/release/test_pki.hpp"
#include "testing/release/zip_writer.hpp"

namespace {

using namespace sorvel::worker::testing;
using sorvel::platform::TempFolder;
namespace message = sorvel::delivery::script_message;

// How a package's central directory ends.
enum class Layout : std::uint8_t {
    wrapped,           // one end record, its count wrapped
    zip64,             // ZIP64 end records declaring every record
    many_end_records,  // one end record, then as many copies as fill the last 64 KiB
};

constexpr std::int64_t end_record_copies = 2'978;

// The archives written so far, by their layout and record count.
class Archives {
public:
    struct Archive {
        std::string path;
        TestRelease release;
    };

    const Archive& get(Layout layout, std::uint64_t records) {
        const auto key = std::pair(layout, records);
        if (const auto found = archives_.find(key); found != archives_.end()) return found->second;
        const std::string path = folder_.path() + "/" + std::to_string(records) + "-" +
                                 std::to_string(static_cast<int>(layout)) + ".zip";
        PackageFile file(path);
        std::string last;
        write_repeated_records(records, layout == Layout::zip64, [&](const std::string& piece) {
            file.put(piece);
            last = piece;
        });
        if (layout == Layout::many_end_records) {
            const std::string end = last.substr(last.size() - 22);
            for (std::int64_t copy = 0; copy < end_record_copies; ++copy) file.put(end);
        }
        return archives_.emplace(key, Archive{path, file.finish()}).first->second;
    }

private:
    TempFolder folder_ = make_temp_folder("entry-count-bench-");
    std::map<std::pair<Layout, std::uint64_t>, Archive> archives_;
};

Archives& archives() {
    static Archives instance;
    return instance;
}

void refusal(benchmark::State& state, Program program, Layout layout, std::string_view refused) {
    if (program == Program::script && !powershell_program()) {
        state.SkipWithError(powershell_missing_text().c_str());
        return;
    }
    const auto records = static_cast<std::uint64_t>(state.range(0));
    const Archives::Archive& archive = archives().get(layout, records);
    double peak_mib = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DeliveryJob job;
        TestRelease release = archive.release;
        release.url = "https://127.0.0.1:1/editor.zip";
        write_file(job.fixture_folder() + "/catalog.json",
                   envelope(catalog_json({release}), test_pki().publisher_key.get()));
        std::filesystem::create_hard_link(archive.path, job.fixture_folder() + "/editor.zip");
        job.write_request("install", "https://127.0.0.1:1/catalog.json", "1.2.3");
        state.ResumeTiming();
        const pid_t pid = job.start(program, true);
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
        const std::string error = job.error().value_or("(no error file)");
        if (error != refused) {
            state.SkipWithError(
                ("ended with: " + error + " (peak " + std::to_string(peak_mib) + " MiB)").c_str());
            break;
        }
    }
    state.counters["peak_MiB"] = peak_mib;
    state.counters["records"] = static_cast<double>(records);
    state.counters["package_MB"] = static_cast<double>(archive.release.bytes) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr std::int64_t wrapped_one_million = 15 * 65'536 + 4;
    constexpr std::int64_t wrapped_ten_million = 152 * 65'536 + 4;
    const struct {
        const char* name;
        Program program;
        Layout layout;
        std::int64_t one_million;
        std::int64_t ten_million;
    } runs[] = {
        {"worker_wrapped_count", Program::worker, Layout::wrapped, wrapped_one_million,
         wrapped_ten_million},
        {"script_wrapped_count", Program::script, Layout::wrapped, wrapped_one_million,
         wrapped_ten_million},
        {"worker_zip64_count", Program::worker, Layout::zip64, 1'000'000, 10'000'000},
        {"script_zip64_count", Program::script, Layout::zip64, 1'000'000, 10'000'000},
    };
    for (const auto& run : runs) {
        benchmark::RegisterBenchmark(run.name, refusal, run.program, run.layout,
                                     message::too_many_entries)
            ->Arg(run.one_million)
            ->Arg(run.ten_million)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    for (const auto& [name, program] : {std::pair("worker_many_end_records", Program::worker),
                                        std::pair("script_many_end_records", Program::script)}) {
        benchmark::RegisterBenchmark(name, refusal, program, Layout::many_end_records,
                                     message::damaged_archive)
            ->Arg(9'999)
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
