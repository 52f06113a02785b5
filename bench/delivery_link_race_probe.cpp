// Measures how often each delivery program (the native one and the shipped script under
// PowerShell 7) lets a link that appears while it unpacks get through: a helper thread exchanges,
// as fast as it can and until the run ends, a folder for a link to a folder outside the
// installation folder. Swapped are either the folder "d" inside the staging folder, which holds
// most of the package's entries, or the staging folder itself. Each run's outcome is counted:
// installed, refused with "Archive escapes installation folder.", failed otherwise, whether any
// file was written outside, and whether a link was moved into place.
//   delivery_link_race_probe [RUNS]
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "editors/delivery/script_messages.hpp"
#include "testing/release/delivery_job.hpp"
#include "testing/release/powershell.hpp"
#include "testing/release/test_pki.hpp"
#include "testing/release/zip_writer.hpp"

namespace {

using namespace sorvel::worker::testing;
namespace fs = std::filesystem;

// The package of "1.2.3" with 600 small files in the folder "d".
std::string race_package() {
    auto entries = package_entries("1.2.3");
    for (int i = 0; i < 600; ++i) {
        entries.push_back(ZipEntry("d/f" + std::to_string(i), std::string(512, 'x')));
    }
    return zip_archive(entries);
}

// The staging folder in `root`, once it exists.
std::string find_staging(const std::string& root, const std::atomic<bool>& done) {
    while (!done) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(root, error)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(".install-")) return entry.path().string();
        }
    }
    return {};
}

// Exchanges `path` with a link to `outside` until `done`, once `path` exists.
void swap_until_done(const std::string& path, const std::string& outside,
                     const std::atomic<bool>& done) {
    const std::string link = path + ".swap";
    while (!done && ::access(path.c_str(), F_OK) != 0) {
    }
    if (done || ::symlink(outside.c_str(), link.c_str()) != 0) return;
    while (!done) ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
}

std::size_t files_below(const std::string& folder) {
    std::size_t count = 0;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file()) ++count;
    }
    return count;
}

struct Tally {
    int installed = 0;
    int refused = 0;  // "Archive escapes installation folder."
    int other = 0;
    int wrote_outside = 0;
    int link_moved = 0;
};

Tally measure(Program program, bool swap_staging, int runs, const std::string& envelope_text,
              const std::string& package) {
    Tally tally;
    for (int run = 0; run < runs; ++run) {
        DeliveryJob job;
        const std::string outside = job.sandbox() + "/outside";
        fs::create_directories(outside);
        fs::create_directories(job.install_root());
        job.write_fixtures(envelope_text, package);
        job.write_request("install", "https://127.0.0.1:1/catalog.json", "1.2.3");
        std::atomic<bool> done{false};
        std::thread swapper([&] {
            const std::string staging = find_staging(job.install_root(), done);
            if (staging.empty()) return;
            swap_until_done(swap_staging ? staging : staging + "/d", outside, done);
        });
        const int code = DeliveryJob::wait(job.start(program, true));
        done = true;
        swapper.join();
        const std::string error = job.error().value_or("");
        if (code == 0) {
            ++tally.installed;
        } else if (error == sorvel::delivery::script_message::entry_escapes) {
            ++tally.refused;
        } else {
            ++tally.other;
            std::printf("    run %d: %s\n", run, error.c_str());
        }
        if (files_below(outside) > 0) ++tally.wrote_outside;
        struct stat info {};
        if (::lstat((job.install_root() + "/1.2.3").c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
            ++tally.link_moved;
        }
    }
    return tally;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 20;
    trust_test_authority();
    const std::string package = race_package();
    TestRelease release = release_of(package, "1.2.3", "https://127.0.0.1:1/editor.zip");
    const std::string envelope_text =
        envelope(catalog_json({release}), test_pki().publisher_key.get());
    for (const Program program : {Program::worker, Program::script}) {
        if (program == Program::script && !powershell_program()) {
            std::printf("%s\n", powershell_missing_text().c_str());
            continue;
        }
        for (const bool swap_staging : {false, true}) {
            std::printf("%s, %s swapped for a link, %d runs:\n",
                        program == Program::worker ? "native program" : "script",
                        swap_staging ? "staging folder" : "folder inside the staging folder", runs);
            std::fflush(stdout);
            const Tally t = measure(program, swap_staging, runs, envelope_text, package);
            std::printf(
                "  installed %d, refused as escaping %d, failed otherwise %d; wrote outside in %d, "
                "moved a link into place in %d\n",
                t.installed, t.refused, t.other, t.wrote_outside, t.link_moved);
            std::fflush(stdout);
        }
    }
    return 0;
}
