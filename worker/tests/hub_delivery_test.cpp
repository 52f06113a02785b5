// The delivery program run by the hub's own delivery jobs: a catalogue, an install that the
// library then registers, a cancelled download and a server that nobody trusts.
#include <dirent.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>

#include "core/platform/files.hpp"
#include "core/platform/temp.hpp"
#include "core/storage/file_io.hpp"
#include "editors/delivery/job.hpp"
#include "editors/delivery/service.hpp"
#include "studio/library.hpp"
#include "studio/preferences.hpp"
#include "testing/base/scoped_environment.hpp"
#include "testing/delivery/delivery_fixtures.hpp"
#include "testing/release/delivery_job.hpp"
#include "testing/release/https_server.hpp"
#include "testing/release/release_route.hpp"
#include "testing/release/test_pki.hpp"
#include "testing/release/zip_writer.hpp"

namespace sorvel::worker::testing {
namespace {

using delivery::test::failure_text;
using delivery::test::wait_for_outcome;
using delivery::test::wait_until;

// Whether any process runs with `text` in its command line.
bool process_mentions(const std::string& text) {
    // If /proc cannot be opened, the loop is skipped and the answer is false.
    DIR* proc = ::opendir("/proc");
    bool found = false;
    while (const dirent* entry = proc ? ::readdir(proc) : nullptr) {
        const std::string pid = entry->d_name;
        // Processes are the entries named by digits alone; others, such as "self", are skipped.
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        // The arguments in cmdline are separated by null bytes, so the text must lie within one
        // argument. A process that has ended but was not yet waited for has an empty cmdline and
        // does not match.
        std::ifstream file("/proc/" + pid + "/cmdline", std::ios::binary);
        std::string line;
        try {
            // The iterators read the file's buffer directly, so a failed read can throw although
            // the stream has no exceptions switched on.
            line.assign(std::istreambuf_iterator<char>(file), {});
        } catch (const std::ios_base::failure&) {
            continue;  // the process ended while it was looked at
        }
        if (line.find(text) != std::string::npos) found = true;
    }
    if (proc) ::closedir(proc);
    return found;
}

// Starts deliveries as the hub does, through a DeliveryService and preferences, with the home and
// installation folders inside a sandbox. A test routes its server, calls start, waits for the
// outcome and then looks at the folders.
class WorkerThroughHub : public ::testing::Test {
protected:
    WorkerThroughHub() {
        trust_test_authority();
        // Set before the preferences are made, so that they and the jobs already see the sandbox's
        // home.
        environment.set("SORVEL_STUDIO_HOME", sandbox.path() + "/home");
        preferences = studio::make_default_preferences();
        preferences.install_root = sandbox.path() + "/editors";
    }

    // The script is a lone comment that could deliver nothing, so a successful job shows that the
    // native program did the work. The certificate belongs to the key that signs the envelopes.
    delivery::DeliveryService service() const {
        return delivery::DeliveryService{.script = "# not run on this system\n",
                                         .certificate = test_pki().publisher_der,
                                         .program = std::string(worker_program())};
    }

    // Without a version this is a catalogue job, with one an install. The server needs its routes
    // first, because the job may ask at once.
    delivery::DeliveryTask start(const HttpsServer& on, std::optional<std::string> version) {
        preferences.catalog_url = on.url("/catalog.json");
        auto task = delivery::start_delivery_job_with(preferences, std::move(version), service());
        // Thrown so that a job that cannot start fails the test with its own text, and callers get
        // a plain task.
        if (!task) throw std::runtime_error(task.error());
        return std::move(*task);
    }

    // The job folder of a task, and whether it is gone (the worker removes it after sending).
    static bool job_folder_removed(const delivery::DeliveryTask& task) {
        // The progress file lies directly in the job folder, so its parent is that folder.
        const std::string folder = platform::parent_path(task.progress_path()).value_or("");
        // Removal may come after the outcome, hence the wait. A lookup that fails counts as still
        // there, so an error cannot pass for removal.
        return wait_until([&] { return !platform::exists(folder).value_or(true); });
    }

    // Declared first and so destroyed last: the variable keeps its value until the server and the
    // sandbox are gone.
    sorvel::test::ScopedEnvironment environment;
    platform::TempFolder sandbox = make_temp_folder("worker-hub-");
    studio::Preferences preferences;
    HttpsServer server{test_pki().trusted_server};
};

TEST_F(WorkerThroughHub, CatalogueJob) {
    // The package address is only listed; a catalogue job does not download it.
    const std::string payload =
        catalog_json({release_of("x", "1.2.3", "https://127.0.0.1:1/x.zip")});
    server.route("/catalog.json", body_of(envelope(payload, test_pki().publisher_key.get())));
    auto task = start(server, std::nullopt);
    const auto outcome = wait_for_outcome(task);
    ASSERT_TRUE(outcome && std::holds_alternative<delivery::delivery_outcome::Catalog>(*outcome))
        << failure_text(outcome);
    // Compared as parsed catalogues, since the hub hands over the parsed form and not the text.
    EXPECT_EQ(std::get<delivery::delivery_outcome::Catalog>(*outcome).catalog,
              studio::parse_catalog_json(payload).value());
    EXPECT_TRUE(job_folder_removed(task));
}

TEST_F(WorkerThroughHub, InstallJobGivesACompleteInstallation) {
    serve_one_release(server, zip_archive(package_entries("1.2.3")), "1.2.3");
    auto task = start(server, "1.2.3");
    const auto outcome = wait_for_outcome(task);
    ASSERT_TRUE(outcome && std::holds_alternative<delivery::delivery_outcome::Installed>(*outcome))
        << failure_text(outcome);
    const std::string folder = std::get<delivery::delivery_outcome::Installed>(*outcome).path;
    EXPECT_EQ(folder, preferences.install_root + "/1.2.3");
    // What registration reads: the version record and the three programs.
    const auto record =
        storage::read_file_limited(folder + "/editor-version.json", storage::editor_version_limit);
    ASSERT_TRUE(record);
    const auto version = studio::parse_editor_version_json(*record);
    ASSERT_TRUE(version) << version.error();
    EXPECT_EQ(version->version, "1.2.3");
    for (const char* program : {"Sorvel Editor.exe", "sorvel-player.exe", "sorvel-cli.exe"}) {
        // The kind is checked as well, so a folder of that name would not do; a missing program
        // makes value() fail the test.
        EXPECT_EQ(platform::metadata(folder + "/" + program).value().kind,
                  platform::FileKind::file);
    }
    EXPECT_TRUE(job_folder_removed(task));
}

TEST_F(WorkerThroughHub, CancelOnAStalledDownload) {
    const std::string package = zip_archive(package_entries("1.2.3"));
    serve_one_release(server, package, "1.2.3");
    // The same package, sent only in part.
    Response stalled = body_of(package);
    stalled.stall_after = 100;
    // Must follow serve_one_release, whose route for the package it replaces. The catalogue still
    // describes the whole package, so the download waits for the rest.
    server.route("/editor.zip", stalled);
    auto task = start(server, "1.2.3");
    // The wait only gives the job time; the expectation after it shows the text actually reached
    // if that time runs out.
    wait_until([&] { return delivery::read_delivery_progress(task) == "Downloaded 0 MB"; });
    EXPECT_EQ(delivery::read_delivery_progress(task), "Downloaded 0 MB");
    // Taken while the job runs; the folder's path then serves as the text that identifies the
    // worker's process.
    const std::string folder = platform::parent_path(task.progress_path()).value_or("");
    // Shows that the search does find the running worker, without which its absence after the
    // cancel would prove nothing.
    EXPECT_TRUE(process_mentions(folder));
    delivery::cancel_delivery_job(task);
    const auto outcome = wait_for_outcome(task);
    ASSERT_TRUE(outcome && std::holds_alternative<delivery::delivery_outcome::Failed>(*outcome));
    // The cancellation's own message, not the one for a stall: the cancel has to come before the
    // stall bound passes.
    EXPECT_EQ(std::get<delivery::delivery_outcome::Failed>(*outcome).text,
              delivery::cancellation_message);
    EXPECT_TRUE(job_folder_removed(task));
    EXPECT_FALSE(process_mentions(folder));
    EXPECT_EQ(folder_names(preferences.install_root), std::vector<std::string>{});
}

TEST_F(WorkerThroughHub, AnUntrustedServerInstallsNothing) {
    HttpsServer impostor(untrusted_server());
    // The catalogue is properly signed and the package complete, so only the server's certificate
    // stands in the way.
    serve_one_release(impostor, zip_archive(package_entries("1.2.3")), "1.2.3");
    auto task = start(impostor, "1.2.3");
    const auto outcome = wait_for_outcome(task);
    ASSERT_TRUE(outcome && std::holds_alternative<delivery::delivery_outcome::Failed>(*outcome));
    // The rest of the wording comes from the TLS library, so one word is looked for.
    EXPECT_NE(failure_text(outcome).find("certificate"), std::string::npos)
        << failure_text(outcome);
    EXPECT_EQ(folder_names(preferences.install_root), std::vector<std::string>{});
    EXPECT_TRUE(job_folder_removed(task));
}

}  // namespace
}  // namespace sorvel::worker::testing
