// Measures how often each delivery program (the native one and the shipped script under
// PowerShell 7) lets a link that appears while it installs get through: a helper thread
// exchanges a folder for a link to a folder outside the installation folder, as fast as it can,
// until the run ends. Four races are run. From the start of the unpack of 600 entries: the folder
// "d" inside the staging folder, which holds most of the package's entries, or the staging
// folder itself. From the moment the last entry of a package of 26 is unpacked to the end of the
// run (through the checks of what was unpacked, the final look, the move into place and the
// clean-up of a failure): the staging folder, or the staging folder followed to each new name
// that its name is renamed to, as a local user watching the installation folder can; there the
// folder outside holds the files of a complete editor folder, which the link's maker put there.
// The folder outside always holds a canary folder and file that no package holds. Each run's
// outcome is counted: installed, refused with "Archive escapes installation folder.", failed
// otherwise, whether any file was written outside, whether a canary was deleted (a clean-up that
// went through the link), and whether a link was moved into place as the version folder (and
// the run reported success).
//   delivery_link_race_probe [RUNS] [unpack|install]
#include <fcntl.h>
#include <stdio.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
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

enum class Race {
    folder_inside,         // "d" inside the staging folder, as fast as possible
    staging,               // the staging folder, as fast as possible
    staging_after_unpack,  // the staging folder, from its last entry to the end of the run
    // the same, and whatever the staging folder's name is renamed to from then on
    staging_after_unpack_following
};

// The package of "1.2.3" with `files` small files in the folder "d", the last entries.
std::string race_package(int files) {
    auto entries = package_entries("1.2.3");
    for (int i = 0; i < files; ++i) {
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

// Exchanges `path` with a link to `outside` as fast as it can until `done`, once `start` exists.
// With `follow_renames`, whenever an entry named ".install-…" (other than its own links) is
// renamed into the folder of `path`, that entry is exchanged from then on instead.
void swap_until_done(std::string path, const std::string& start, const std::string& outside,
                     bool follow_renames, const std::atomic<bool>& done) {
    const std::string folder = fs::path(path).parent_path().string();
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0) return;
    if (follow_renames) ::inotify_add_watch(watch, folder.c_str(), IN_MOVED_TO);
    std::string link = path + ".swap";
    while (!done && ::access(start.c_str(), F_OK) != 0) {
    }
    if (!done && ::symlink(outside.c_str(), link.c_str()) == 0) {
        alignas(inotify_event) char buffer[4096];
        while (!done) {
            ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
            if (!follow_renames) continue;
            const ssize_t length = ::read(watch, buffer, sizeof buffer);
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                const std::string name = event->len > 0 ? event->name : "";
                if (name.starts_with(".install-") && !name.ends_with(".swap") &&
                    folder + "/" + name != path) {
                    path = folder + "/" + name;
                    link = path + ".swap";
                    ::symlink(outside.c_str(), link.c_str());
                }
            }
        }
    }
    ::close(watch);
}

// The regular files below `folder` other than those named in `kept` (relative paths).
std::size_t files_below(const std::string& folder, const std::vector<std::string>& kept) {
    std::size_t count = 0;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const std::string relative = it->path().lexically_relative(folder).string();
        if (it->is_regular_file() && std::find(kept.begin(), kept.end(), relative) == kept.end()) {
            ++count;
        }
    }
    return count;
}

struct Tally {
    int installed = 0;
    int refused = 0;  // "Archive escapes installation folder."
    int other = 0;
    int wrote_outside = 0;
    int deleted_outside = 0;  // a canary outside was deleted
    int link_moved = 0;
    int link_moved_reported_installed = 0;
};

const std::vector<std::string> canaries = {"canary.txt", "canary/canary.txt"};

Tally measure(Program program, Race race, int runs, const std::string& envelope_text,
              const std::string& package, const std::string& last_entry) {
    Tally tally;
    for (int run = 0; run < runs; ++run) {
        DeliveryJob job;
        const std::string outside = job.sandbox() + "/outside";
        fs::create_directories(outside + "/canary");
        for (const std::string& canary : canaries) write_file(outside + "/" + canary, "canary");
        std::vector<std::string> kept = canaries;
        if (race == Race::staging_after_unpack || race == Race::staging_after_unpack_following) {
            for (const ZipEntry& entry : package_entries("1.2.3")) {
                const std::string path = outside + "/" + entry.name;
                if (entry.name.ends_with('/')) {
                    fs::create_directories(path);
                } else {
                    write_file(path, entry.data);
                    kept.push_back(entry.name);
                }
            }
        }
        fs::create_directories(job.install_root());
        job.write_fixtures(envelope_text, package);
        job.write_request("install", "https://127.0.0.1:1/catalog.json", "1.2.3");
        std::atomic<bool> done{false};
        std::thread swapper([&] {
            const std::string staging = find_staging(job.install_root(), done);
            if (staging.empty()) return;
            const std::string swapped = race == Race::folder_inside ? staging + "/d" : staging;
            const bool after_unpack =
                race == Race::staging_after_unpack || race == Race::staging_after_unpack_following;
            swap_until_done(swapped, after_unpack ? staging + "/" + last_entry : swapped, outside,
                            race == Race::staging_after_unpack_following, done);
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
        if (files_below(outside, kept) > 0) ++tally.wrote_outside;
        for (const std::string& canary : canaries) {
            if (!fs::exists(outside + "/" + canary)) {
                ++tally.deleted_outside;
                break;
            }
        }
        struct stat info {};
        if (::lstat((job.install_root() + "/1.2.3").c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
            ++tally.link_moved;
            if (code == 0) ++tally.link_moved_reported_installed;
        }
    }
    return tally;
}

const char* race_text(Race race) {
    switch (race) {
        case Race::folder_inside:
            return "folder inside the staging folder swapped for a link during the unpack";
        case Race::staging:
            return "staging folder swapped for a link during the unpack";
        case Race::staging_after_unpack:
            return "staging folder swapped for a link from its last entry to the end of the run";
        case Race::staging_after_unpack_following:
            return "the same, following the staging folder's renames";
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 20;
    const std::string_view mode = argc > 2 ? argv[2] : "";
    std::vector<Race> races;
    if (mode != "install") races = {Race::folder_inside, Race::staging};
    if (mode != "unpack") {
        races.push_back(Race::staging_after_unpack);
        races.push_back(Race::staging_after_unpack_following);
    }
    trust_test_authority();
    for (const Program program : {Program::worker, Program::script}) {
        if (program == Program::script && !powershell_program()) {
            std::printf("%s\n", powershell_missing_text().c_str());
            continue;
        }
        for (const Race race : races) {
            const int files = race == Race::folder_inside || race == Race::staging ? 600 : 20;
            const std::string package = race_package(files);
            TestRelease release = release_of(package, "1.2.3", "https://127.0.0.1:1/editor.zip");
            const std::string envelope_text =
                envelope(catalog_json({release}), test_pki().publisher_key.get());
            std::printf("%s, %s, %d runs:\n",
                        program == Program::worker ? "native program" : "script", race_text(race),
                        runs);
            std::fflush(stdout);
            const Tally t = measure(program, race, runs, envelope_text, package,
                                    "d/f" + std::to_string(files - 1));
            std::printf(
                "  installed %d, refused as escaping %d, failed otherwise %d; wrote outside in %d, "
                "deleted a canary outside in %d, moved a link into place in %d (reported "
                "installed in %d)\n",
                t.installed, t.refused, t.other, t.wrote_outside, t.deleted_outside, t.link_moved,
                t.link_moved_reported_installed);
            std::fflush(stdout);
        }
    }
    return 0;
}
