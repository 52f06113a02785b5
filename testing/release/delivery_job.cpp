// The test job layout and program runs.
#include "testing/release/delivery_job.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "core/json/document.hpp"
#include "core/platform/files.hpp"
#include "core/storage/file_io.hpp"
#include "editors/delivery/assets.hpp"
#include "editors/delivery/request.hpp"
#include "testing/processes/child_process.hpp"
#include "testing/release/powershell.hpp"
#include "testing/release/test_pki.hpp"

// Sets up a delivery job in temporary folders and runs the delivery script or the worker program
// on it as a child process. The constructor places the script and certificate; write_request, and
// write_fixtures when fixtures are used, must come before start, which hands the program the paths
// of those files. The process id from start then goes to wait, which turns the child's end into an
// exit code. Set-up that fails throws, while the reading helpers give an empty result instead.
extern char** environ;

namespace sorvel::worker::testing {

platform::TempFolder make_temp_folder(const char* prefix) {
    auto folder =
        platform::TempFolder::create_in(std::filesystem::temp_directory_path().string(), prefix);
    if (!folder) throw std::runtime_error(folder.error());
    return std::move(*folder);
}

std::string sha256_hex(const std::string& bytes) {
    const auto digest = platform::sha256(bytes);
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const auto b : *digest) {
        // High half first: the byte 0x3F becomes "3f".
        text += digits[b >> 4];
        text += digits[b & 0xF];
    }
    return text;
}

// Values go into the text unescaped, so they must hold no quote, backslash or control character.
// An empty list gives "releases":[].
std::string catalog_json(const std::vector<TestRelease>& releases, std::uint32_t schema,
                         const std::string& product) {
    std::string text =
        "{\"schema\":" + std::to_string(schema) + ",\"product\":\"" + product + "\",\"releases\":[";
    for (std::size_t i = 0; i < releases.size(); ++i) {
        const auto& r = releases[i];
        if (i > 0) text += ',';
        text += "{\"version\":\"" + r.version + "\",\"channel\":\"stable\",\"url\":\"" + r.url +
                "\",\"bytes\":" + std::to_string(r.bytes) + ",\"sha256\":\"" + r.sha256 +
                "\",\"project_format\":" + std::to_string(r.project_format) +
                ",\"notes\":\"Notes\"}";
    }
    return text +
           "],\"news\":[{\"title\":\"T\",\"date\":\"2026-01-01\",\"body\":\"B\",\"url\":null}]}";
}

// Size and hash come from the package's own bytes, so the entry matches the package; a test of a
// mismatch changes the result afterwards.
TestRelease release_of(const std::string& package, const std::string& version,
                       const std::string& url) {
    return TestRelease{
        .version = version, .url = url, .bytes = package.size(), .sha256 = sha256_hex(package)};
}

std::optional<std::string> read_file(const std::string& path) {
    // The limit is 1 GiB. A missing file and a failed read both end as nullopt.
    auto text = storage::read_file_limited(path, 1u << 30);
    if (!text) return std::nullopt;
    return std::move(*text);
}

void write_file(const std::string& path, const std::string& bytes) {
    auto file = platform::create_or_truncate(path);
    if (!file || !file->write_all(bytes)) throw std::runtime_error("cannot write " + path);
}

// A folder that cannot be opened gives the same empty list as an empty one. The names are sorted
// because readdir promises no order.
std::vector<std::string> folder_names(const std::string& path) {
    std::vector<std::string> names;
    if (DIR* folder = ::opendir(path.c_str())) {
        while (const dirent* entry = ::readdir(folder)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(folder);
    }
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// Adds one line for each entry below `root`, going down into folders; `relative` is empty at the
// top. A folder "bin" with a 12-byte program gives "bin/" and "bin/tool 0755 12 " followed by its
// hash.
void add_tree(const std::string& root, const std::string& relative,
              std::vector<std::string>& lines) {
    for (const std::string& name : folder_names(root + "/" + relative)) {
        const std::string entry = relative.empty() ? name : relative + "/" + name;
        const std::string full = root + "/" + entry;
        struct stat info {};
        // lstat describes a link itself, so a link to a folder is listed by its target and never
        // entered; a link loop cannot recurse.
        if (::lstat(full.c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            lines.push_back(entry + "/");
            add_tree(root, entry, lines);
        } else if (S_ISLNK(info.st_mode)) {
            char target[4096];
            const ssize_t size = ::readlink(full.c_str(), target, sizeof target);
            // readlink adds no terminating NUL, so the length comes from its result; a failure's
            // -1 becomes an empty target.
            lines.push_back(
                entry + " -> " +
                std::string(target, static_cast<std::size_t>(std::max<ssize_t>(size, 0))));
        } else {
            const std::string bytes = read_file(full).value_or("");
            char mode[8];
            // The mask drops the file type and keeps the permission, set-id and sticky bits:
            // 0100755 prints as "0755".
            std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
            lines.push_back(entry + " " + mode + " " + std::to_string(bytes.size()) + " " +
                            sha256_hex(bytes));
        }
    }
}

}  // namespace

std::vector<std::string> folder_tree(const std::string& path) {
    std::vector<std::string> lines;
    add_tree(path, "", lines);
    // Sorting whole lines changes the walk's order: "a-b" comes before "a/", since '-' sorts below
    // '/'.
    std::sort(lines.begin(), lines.end());
    return lines;
}

DeliveryJob::DeliveryJob()
    : job_(make_temp_folder("sorvel-delivery-")),
      sandbox_(make_temp_folder("worker-sandbox-")),
      fixtures_(make_temp_folder("worker-fixtures-")) {
    write_file(path(std::string(delivery::script_file_name)), std::string(data::delivery_script()));
    write_file(path(std::string(delivery::certificate_file_name)), test_pki().publisher_der);
}

void DeliveryJob::write_request(const std::string& action, const std::string& url,
                                const std::optional<std::string>& version) {
    // The error, progress and result paths tell the program where to write; nothing is created at
    // them here.
    const delivery::DeliveryRequest request{
        .action = action,
        .certificate = path("Wrenmoor-LTD.cer"),
        .error = path("error.txt"),
        .install_root = install_root(),
        .progress = path("progress.txt"),
        .result = path("result.json"),
        .url = url,
        .version = version,
    };
    write_file(path("request.json"), delivery::write_delivery_request(request).value());
}

// The program is pointed at these files only when start is called with use_fixtures.
void DeliveryJob::write_fixtures(const std::string& envelope, const std::string& package) {
    write_file(fixtures_.path() + "/catalog.json", envelope);
    write_file(fixtures_.path() + "/editor.zip", package);
}

pid_t DeliveryJob::start(Program program, bool use_fixtures) {
    std::vector<std::string> arguments;
    if (program == Program::script) {
        const auto pwsh = powershell_program();
        if (!pwsh) throw std::runtime_error(powershell_missing_text());
        arguments = {*pwsh, "-NoProfile", "-NonInteractive", "-File",
                     path(std::string(delivery::script_file_name))};
    } else {
        // posix_spawn does not search PATH, so the first argument has to be a path to the program.
        arguments = {SORVEL_WORKER_PROGRAM};
    }
    arguments.push_back("-Request");
    arguments.push_back(path("request.json"));
    if (use_fixtures) {
        arguments.push_back("-FixtureDirectory");
        arguments.push_back(fixtures_.path());
    }
    arguments.insert(arguments.end(), extra_arguments.begin(), extra_arguments.end());
    // These pointers refer to the strings in `arguments`, which must not change from here until
    // the spawn.
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // With group 0 the child leads a new process group whose id is its own pid. DeliveryJob::kill
    // and the time-out in wait_for_child_status rely on this to end the child's own children too,
    // without signalling the test's group.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    // posix_spawn returns the error number, so the clean-up below can run before the check on both
    // paths.
    const int failed =
        posix_spawn(&pid, arguments[0].c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) throw std::runtime_error("cannot start " + arguments[0]);
    return pid;
}

std::chrono::seconds run_deadline() {
    return std::chrono::seconds(SORVEL_DELIVERY_RUN_DEADLINE);
}

std::string program_name(Program program) {
    return program == Program::script ? "the delivery script under pwsh" : "sorvel-delivery-worker";
}

int DeliveryJob::wait(pid_t pid, const std::string& what) {
    // At the deadline the child is killed and collected before this throws.
    const auto status = sorvel::test::wait_for_child_status(pid, run_deadline());
    if (!status) throw std::runtime_error(what + ": " + status.error());
    // A child ended by a signal gives -1, as after DeliveryJob::kill.
    return WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

// The negative id signals the whole group. The child stays a zombie until wait collects it.
void DeliveryJob::kill(pid_t pid) {
    ::kill(-pid, SIGKILL);
}

int DeliveryJob::run(Program program, bool use_fixtures) {
    return wait(start(program, use_fixtures), program_name(program));
}

// Compares the whole progress text every 5 ms, so a text that is replaced between two looks can be
// missed. A limit of zero gives false without looking.
bool progress_reaches(const DeliveryJob& job, const std::string& text, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (job.progress() == text) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

const char* worker_program() {
    return SORVEL_WORKER_PROGRAM;
}

void trust_test_authority() {
    // Static, so the store outlives this call and lasts until the process exits; further calls
    // rewrite the same file. OpenSSL reads SSL_CERT_FILE, and start passes on this process's
    // environment, so call this before starting a program that needs it.
    static const platform::TempFolder folder = make_temp_folder("worker-trust-");
    const std::string store = folder.path() + "/authority.pem";
    write_file(store, test_pki().authority_pem);
    ::setenv("SSL_CERT_FILE", store.c_str(), 1);
}

}  // namespace sorvel::worker::testing
