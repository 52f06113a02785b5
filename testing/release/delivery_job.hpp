// A delivery job as the hub lays it out (job folder, publisher certificate, request), an
// installation folder in a sandbox, and runs of the delivery program on them.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/temp.hpp"

namespace sorvel::worker::testing {

// One release of a test catalogue.
struct TestRelease {
    std::string version = "1.2.3";
    std::string url;
    std::uint64_t bytes = 0;
    std::string sha256;
    std::uint32_t project_format = 1;
};

// The catalogue's JSON text.
std::string catalog_json(const std::vector<TestRelease>& releases, std::uint32_t schema = 1,
                         const std::string& product = "SorvelEditor");
// A release describing `package` truthfully.
TestRelease release_of(const std::string& package, const std::string& version = "1.2.3",
                       const std::string& url = "https://127.0.0.1:1/editor.zip");
std::string sha256_hex(const std::string& bytes);

std::optional<std::string> read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);
// The names in a folder, sorted; empty when it does not exist.
std::vector<std::string> folder_names(const std::string& path);
// Everything below a folder, one line per entry in byte order of the relative paths: a folder
// "path/", a file "path <permission bits in octal> <size> <SHA-256>", a link "path -> target".
// Empty when the folder does not exist.
std::vector<std::string> folder_tree(const std::string& path);

// The two programs that do a job's work: the native delivery program and the shipped script
// under PowerShell 7.
enum class Program : std::uint8_t { worker, script };

class DeliveryJob {
public:
    // The job folder holds what the hub writes into it: the script, the certificate (the test
    // publisher's) and, once written, the request.
    DeliveryJob();

    // Writes request.json (compact JSON) for the action, catalogue address and version.
    void write_request(const std::string& action, const std::string& url,
                       const std::optional<std::string>& version);
    // Writes the fixture folder's "catalog.json" and "editor.zip".
    void write_fixtures(const std::string& envelope, const std::string& package = "");

    // Runs the program to its end and gives its exit code; with fixtures from the fixture folder
    // when `use_fixtures`. A run still going at run_deadline() is killed and throws (see wait).
    int run(bool use_fixtures = false) { return run(Program::worker, use_fixtures); }
    int run(Program program, bool use_fixtures = false);
    // Starts the program without waiting: the worker with "-Request" and the request's path, the
    // script as `pwsh -NoProfile -NonInteractive -File <job>/Delivery.ps1 -Request <request>`.
    // Its standard output goes to the null device.
    pid_t start(bool use_fixtures = false) { return start(Program::worker, use_fixtures); }
    pid_t start(Program program, bool use_fixtures = false);
    // Waits for a started program (`what` names it in a failure); its exit code, or -1 when it
    // was ended by a signal. A program still running at run_deadline() after the wait began is
    // hung: it is killed with its process group, and a std::runtime_error saying so ends the test
    // that waited (as does a program that cannot be waited for).
    static int wait(pid_t pid, const std::string& what = "the started delivery program");
    // Ends a started program at once, as the hub's cancel does. Each program runs in a process
    // group of its own, which this ends whole: the pwsh that .NET's tool installation provides
    // is a launcher that runs PowerShell as its child.
    static void kill(pid_t pid);

    std::string folder() const { return job_.path(); }
    std::string path(const std::string& name) const { return job_.path() + "/" + name; }
    std::string sandbox() const { return sandbox_.path(); }
    // The folder of the fixtures that write_fixtures writes.
    std::string fixture_folder() const { return fixtures_.path(); }
    // The installation folder: "editors" in the sandbox, not made beforehand.
    std::string install_root() const { return sandbox_.path() + "/editors"; }
    std::optional<std::string> error() const { return read_file(path("error.txt")); }
    std::optional<std::string> result() const { return read_file(path("result.json")); }
    std::optional<std::string> progress() const { return read_file(path("progress.txt")); }

    // Passed to the program after its request (and fixture folder).
    std::vector<std::string> extra_arguments;

private:
    platform::TempFolder job_;
    platform::TempFolder sandbox_;
    platform::TempFolder fixtures_;
};

// How long a program run may take before it counts as hung (SORVEL_DELIVERY_RUN_DEADLINE in the
// top CMakeLists.txt): minutes, a guard against a hang rather than a measure of speed.
std::chrono::seconds run_deadline();

// What a program under test is called in the harness's messages.
std::string program_name(Program program);

// Waits until the job's progress file reads `text`, or `limit` has passed; whether it did. The
// default suits the native program, which writes its first progress within a second even on a
// loaded machine; a wait for the script's progress passes run_deadline().
bool progress_reaches(const DeliveryJob& job, const std::string& text,
                      std::chrono::seconds limit = std::chrono::seconds(60));

// A new folder in the system's temporary folder, removed when dropped.
platform::TempFolder make_temp_folder(const char* prefix);

// The path of the delivery program under test.
const char* worker_program();

// Sets SSL_CERT_FILE to a file holding the test authority, for this process and its children.
void trust_test_authority();

}  // namespace sorvel::worker::testing
