// Runs the delivery program (fixture mode) on packages made to stress its limits and prints each
// run's outcome, wall time and peak memory (the child's maximum resident set): archives that
// declare one and ten million entries (47-byte directory records, one local header), and an
// archive of 500 files in a folder 32,000 levels deep. The program under test is the one built
// beside this probe, or the one named on the command line (to compare another build).
//   delivery_limits_probe [PROGRAM]
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "testing/release/delivery_job.hpp"
#include "testing/release/package_file.hpp"
#include "testing/release/test_pki.hpp"
#include "testing/release/zip_writer.hpp"

extern char** environ;

namespace {

using namespace sorvel::worker::testing;

// One local header of an empty file "a" and `entries` directory records that all name it, with
// ZIP64 end records declaring them.
TestRelease many_entries(const std::string& path, std::uint64_t entries) {
    PackageFile file(path);
    write_repeated_records(entries, true, [&](const std::string& piece) { file.put(piece); });
    return file.finish();
}

// The editor's files, then 500 files in a folder `depth` levels deep.
TestRelease deep_tree(const std::string& path, int depth) {
    std::vector<ZipEntry> entries = package_entries("1.2.3");
    std::string folder;
    for (int level = 0; level < depth; ++level) folder += "a/";
    for (int i = 0; i < 500; ++i)
        entries.push_back(ZipEntry(folder + "f" + std::to_string(i), "x"));
    PackageFile file(path);
    file.put(zip_archive(entries));
    return file.finish();
}

void run(const std::string& program, const std::string& label,
         const std::function<TestRelease(const std::string&)>& make_package) {
    DeliveryJob job;
    const std::string package = job.fixture_folder() + "/editor.zip";
    TestRelease release = make_package(package);
    release.url = "https://127.0.0.1:1/editor.zip";
    write_file(job.fixture_folder() + "/catalog.json",
               envelope(catalog_json({release}), test_pki().publisher_key.get()));
    job.write_request("install", "https://127.0.0.1:1/catalog.json", "1.2.3");

    std::vector<std::string> arguments{program, "-Request", job.path("request.json"),
                                       "-FixtureDirectory", job.fixture_folder()};
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const auto started = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        std::printf("%s: cannot start %s\n", label.c_str(), program.c_str());
        return;
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%-40s package %8.1f MB  exit %d  %7.2f s  peak %8.1f MB  %s\n", label.c_str(),
                static_cast<double>(release.bytes) / 1e6,
                WIFEXITED(status) ? WEXITSTATUS(status) : -1, seconds,
                static_cast<double>(usage.ru_maxrss) / 1024.0,
                job.error().value_or(job.result().value_or("")).c_str());
    std::fflush(stdout);
    // Trees deeper than a path can name are removed by rm, which walks them by descriptors.
    std::system(("rm -rf '" + job.install_root() + "'").c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 1 ? argv[1] : worker_program();
    run(program, "1,000,000 entries",
        [](const std::string& path) { return many_entries(path, 1'000'000); });
    run(program, "10,000,000 entries",
        [](const std::string& path) { return many_entries(path, 10'000'000); });
    run(program, "500 files 32,000 folders deep",
        [](const std::string& path) { return deep_tree(path, 32'000); });
    return 0;
}
