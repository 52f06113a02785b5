// Installing a 50 MiB editor package over loopback HTTPS with the delivery program (catalogue,
// signature, download with its SHA-256, unpacking, checks and the move into place), against
// curl piped into sha256sum with unzip afterwards, on the same server and package.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/platform/temp.hpp"
#include "testing/release/delivery_job.hpp"
#include "testing/release/https_server.hpp"
#include "testing/release/release_route.hpp"
#include "testing/release/test_pki.hpp"
#include "testing/release/zip_writer.hpp"

namespace {

using namespace sorvel::worker::testing;

constexpr std::size_t package_bytes = 50u << 20;

// Fifty incompressible files of about a mebibyte, stored, and a text file of 4 MiB, deflated:
// 50 MiB on the wire in all.
std::string make_package() {
    std::vector<ZipEntry> entries = package_entries("1.2.3");
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    const auto noise = [&](std::size_t size) {
        std::string bytes(size, '\0');
        for (char& c : bytes) {
            state = state * 6364136223846793005u + 1442695040888963407u;
            c = static_cast<char>(state >> 56);
        }
        return bytes;
    };
    std::string text;
    while (text.size() < (4u << 20)) text += "The quick brown fox jumps over the lazy dog. ";
    entries.push_back(ZipEntry("resources/story.txt", text).deflated());
    std::size_t size = zip_archive(entries).size();
    for (int i = 0; size < package_bytes; ++i) {
        const std::size_t chunk = std::min<std::size_t>(1u << 20, package_bytes - size);
        const std::size_t header = 2 * 30 + 2 * 40;  // local and central headers with the name
        if (chunk <= header) break;
        entries.push_back(
            ZipEntry("data/block" + std::to_string(1000 + i) + ".bin", noise(chunk - header)));
        size = zip_archive(entries).size();
    }
    return zip_archive(entries);
}

struct Setup {
    std::string package = make_package();
    HttpsServer server{test_pki().trusted_server, std::chrono::seconds(600)};
    std::string authority_file;

    Setup() {
        trust_test_authority();
        authority_file = std::getenv("SSL_CERT_FILE");
        serve_one_release(server, package, "1.2.3");
    }
};

Setup& setup() {
    static Setup instance;
    return instance;
}

void delivery_program_install(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        state.PauseTiming();
        DeliveryJob job;
        job.write_request("install", s.server.url("/catalog.json"), "1.2.3");
        state.ResumeTiming();
        if (job.run() != 0) state.SkipWithError(job.error().value_or("failed").c_str());
        state.PauseTiming();
        // The job folder and the sandbox are removed here, outside the timing.
        (void)job;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.package.size()));
    state.counters["package_MiB"] = static_cast<double>(s.package.size()) / (1 << 20);
}
BENCHMARK(delivery_program_install)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void curl_sha256sum_unzip(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        state.PauseTiming();
        DeliveryJob job;  // only for its folders
        const std::string command =
            "curl -sS --fail --cacert '" + s.authority_file + "' '" + s.server.url("/editor.zip") +
            "' | tee '" + job.path("editor.zip") + "' | sha256sum > /dev/null && unzip -q '" +
            job.path("editor.zip") + "' -d '" + job.install_root() + "'";
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("curl, sha256sum or unzip failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.package.size()));
}
BENCHMARK(curl_sha256sum_unzip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
