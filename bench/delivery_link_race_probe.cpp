// Measures how often each delivery program (the native one and the shipped script under
// PowerShell 7) lets a link that appears while it installs get through: a helper thread
// exchanges a folder for a link to a folder outside the installation folder, as fast as it can,
// until the run ends. Four races are run. From the start of the unpack of 600 entries: the folder
// "d" inside the staging folder, which holds most of the package's entries, or the staging
// folder itself. From the moment the last entry of a package of 26 is unpacked to the end of the
// run (through the checks of what was unpacked, the final look, the move into place and the
// clean-up of a failure): the staging folder, or the staging folder followed to each new name
// that its name is renamed to, as a local user watching the installation folder can; there the
// folder outside holds the files of a complete editor folder of another version, which the
// link's maker put there. The folder outside always holds a canary folder and file that no
// package holds. Once the program has ended, the thread leaves its link at the name it exchanges
// where the link and the folder both still stand. Each run's outcome is counted: installed,
// refused with "Archive escapes installation folder.", failed on the checks of what was unpacked
// (a required file missing or the version record not matching: only the link's files can fail
// them), failed otherwise; whether any file was written outside, whether a canary was deleted (a
// clean-up that went through the link), whether a link was moved into place as the version
// folder (and the run reported success), whether a staging folder (".install-…") was left in
// the installation folder and the bytes of the files in it, and whether a link was left at a
// staging folder's name. One table per race, a column per program.
//   delivery_link_race_probe [RUNS] [unpack|install]
#include <fcntl.h>
#include <stdio.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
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

// The entries of the package of "1.2.3" with `files` small files in the folder "d", the last
// entries.
std::vector<ZipEntry> race_entries(int files) {
    auto entries = package_entries("1.2.3");
    for (int i = 0; i < files; ++i) {
        entries.push_back(ZipEntry("d/f" + std::to_string(i), std::string(512, 'x')));
    }
    return entries;
}

// The bytes that `entries` unpack to.
std::uintmax_t unpacked_bytes(const std::vector<ZipEntry>& entries) {
    std::uintmax_t bytes = 0;
    for (const ZipEntry& entry : entries) bytes += entry.data.size();
    return bytes;
}

// The version of the editor folder that the link's maker puts outside: checks of what was
// unpacked that read its version record through the link fail.
constexpr const char* outside_version = "1.2.2";

// Whether `path` is a folder (not followed).
bool is_folder(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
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
// renamed into the folder of `path`, that entry is exchanged from then on instead. Once `done`,
// the link is left at the name where the folder stands there and the link beside it.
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
        if (is_folder(path)) {
            ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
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

// The bytes of the regular files below `folder`, links not followed.
std::uintmax_t bytes_below(const std::string& folder) {
    std::uintmax_t bytes = 0;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        std::error_code size_error;
        if (it->is_symlink(size_error) || !it->is_regular_file(size_error)) continue;
        const std::uintmax_t size = it->file_size(size_error);
        if (!size_error) bytes += size;
    }
    return bytes;
}

// What a run left under the staging folders' names (".install-…") in the installation folder.
struct Leftovers {
    bool staging_folder = false;  // a folder, whatever its name's end
    std::uintmax_t staging_bytes = 0;
    bool link_at_staging_name = false;  // a link at a name other than the swapping thread's own
};

Leftovers leftovers_in(const std::string& install_root) {
    Leftovers left;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(install_root, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(".install-")) continue;
        std::error_code status_error;
        const fs::file_status status = entry.symlink_status(status_error);
        if (fs::is_directory(status)) {
            left.staging_folder = true;
            left.staging_bytes += bytes_below(entry.path().string());
        } else if (fs::is_symlink(status) && !name.ends_with(".swap")) {
            left.link_at_staging_name = true;
        }
    }
    return left;
}

// Whether a program's failure message is one of the checks of what was unpacked.
bool check_failure(const std::string& error) {
    namespace message = sorvel::delivery::script_message;
    return error == message::metadata_mismatch || error.starts_with(message::package_missing);
}

// The runs of one program in one race, by outcome.
struct Tally {
    std::uintmax_t installed = 0;
    std::uintmax_t refused = 0;  // "Archive escapes installation folder."
    std::uintmax_t failed_checks = 0;
    std::uintmax_t other = 0;
    std::uintmax_t wrote_outside = 0;
    std::uintmax_t deleted_outside = 0;  // a canary outside was deleted
    std::uintmax_t link_moved = 0;
    std::uintmax_t link_moved_reported_installed = 0;
    std::uintmax_t staging_left = 0;
    std::uintmax_t staging_left_bytes = 0;  // the most in one run
    std::uintmax_t link_left = 0;
};

// The rows of a race's table: each outcome's label and its count.
struct Row {
    const char* label = "";
    std::uintmax_t Tally::*count = nullptr;
};
constexpr Row rows[] = {
    {"installed", &Tally::installed},
    {"refused as escaping", &Tally::refused},
    {"failed on the checks (the link's files)", &Tally::failed_checks},
    {"failed otherwise", &Tally::other},
    {"wrote a file outside", &Tally::wrote_outside},
    {"deleted a canary outside", &Tally::deleted_outside},
    {"moved a link into place", &Tally::link_moved},
    {"  and reported it installed", &Tally::link_moved_reported_installed},
    {"left a staging folder behind", &Tally::staging_left},
    {"  most bytes left in one run", &Tally::staging_left_bytes},
    {"left a link at a staging name", &Tally::link_left},
};

const std::vector<std::string> canaries = {"canary.txt", "canary/canary.txt"};

const char* program_text(Program program) {
    return program == Program::worker ? "native program" : "script";
}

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
            for (const ZipEntry& entry : package_entries(outside_version)) {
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
        } else if (check_failure(error)) {
            ++tally.failed_checks;
        } else {
            ++tally.other;
            std::printf("  %s, run %d: exit code %d, %s\n", program_text(program), run, code,
                        error.c_str());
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
        const Leftovers left = leftovers_in(job.install_root());
        if (left.staging_folder) {
            ++tally.staging_left;
            tally.staging_left_bytes = std::max(tally.staging_left_bytes, left.staging_bytes);
        }
        if (left.link_at_staging_name) ++tally.link_left;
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
    std::vector<Program> programs = {Program::worker};
    if (powershell_program()) {
        programs.push_back(Program::script);
    } else {
        std::printf("%s\n", powershell_missing_text().c_str());
    }
    for (const Race race : races) {
        const int files = race == Race::folder_inside || race == Race::staging ? 600 : 20;
        const std::vector<ZipEntry> entries = race_entries(files);
        const std::string package = zip_archive(entries);
        TestRelease release = release_of(package, "1.2.3", "https://127.0.0.1:1/editor.zip");
        const std::string envelope_text =
            envelope(catalog_json({release}), test_pki().publisher_key.get());
        std::printf("%s (package of %zu entries, %ju bytes unpacked), %d runs each:\n",
                    race_text(race), entries.size(), unpacked_bytes(entries), runs);
        std::fflush(stdout);
        std::vector<Tally> tallies;
        for (const Program program : programs) {
            tallies.push_back(measure(program, race, runs, envelope_text, package,
                                      "d/f" + std::to_string(files - 1)));
        }
        std::printf("  %-42s", "");
        for (const Program program : programs) std::printf("%16s", program_text(program));
        std::printf("\n");
        for (const Row& row : rows) {
            std::printf("  %-42s", row.label);
            for (const Tally& tally : tallies) std::printf("%16ju", tally.*row.count);
            std::printf("\n");
        }
        std::fflush(stdout);
    }
    return 0;
}
