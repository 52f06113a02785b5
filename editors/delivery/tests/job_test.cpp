// Delivery jobs run with a stand-in program: start failures leave nothing behind, every ending of
// the process gives exactly its outcome, and cancel and drop end the process and the folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/delivery/assets.hpp"
#include "editors/delivery/job_files.hpp"
#include "editors/delivery/request.hpp"
#include "testing/base/platform_expect.hpp"
#include "testing/delivery/delivery_fixtures.hpp"

#ifdef _WIN32
#include "core/platform/windows/internal.hpp"
#else
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace sorvel::delivery {
namespace {

using sorvel::test::on_windows;
using sorvel::test::system_text;
using namespace test;

// Whether the process has ended and been collected (on POSIX a zombie still counts as there).
bool process_gone(const std::string& pid_text) {
    const unsigned long pid = std::stoul(pid_text);
#ifdef _WIN32
    // Waiting on a process needs only the SYNCHRONIZE right. When no handle can be had for the id,
    // the process counts as gone.
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr) return true;
    // A timeout of 0 asks for the state without blocking: a process handle is signalled once the
    // process has ended, and WAIT_TIMEOUT means that it still runs.
    const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return ended;
#else
    // Signal 0 is never delivered; the call only checks that the id exists. Only ESRCH means gone,
    // since a failure such as EPERM would come from a process that is still there.
    return ::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH;
#endif
}

// The progress file lies directly in the job folder, so its parent is the folder. This only cuts
// the path text and still works once the folder has been removed.
std::string folder_of(const DeliveryTask& task) {
    return platform::parent_path(task.progress_path()).value_or("");
}

class DeliveryJobTest : public ::testing::Test {
protected:
    // Must stay declared before `temporary`, whose initializer uses its path. Members are
    // destroyed in reverse order, so the override ends before the scratch folder goes.
    ScratchFolder scratch;
    TemporaryFolderOverride temporary{scratch.path()};

    // A worker removes its job folder only after it has sent the outcome, so a test can end
    // while a worker is still removing it. The scratch folder is removed after every job folder
    // is gone: two threads removing the same entries race, and MinGW's std::filesystem::remove_all
    // was seen spinning for ever on a file that vanished under it.
    void TearDown() override {
        // Asks about job folders and not about an empty scratch folder, because a test may leave
        // entries of its own there, such as the "temp\xFF" folder of the UTF-8 test.
        EXPECT_TRUE(wait_until([&] { return !holds_job_folder(scratch.path()); }))
            << "a job folder stays";
    }

    [[nodiscard]] std::expected<DeliveryTask, std::string> start(
        const StandIn& stand_in, std::optional<std::string> version = {}) {
        return start_delivery_job_with(valid_preferences(), std::move(version), stand_in.service());
    }

    // Runs the job to its outcome and checks that its folder is removed afterwards.
    [[nodiscard]] std::optional<DeliveryOutcome> run(const StandIn& stand_in,
                                                     std::optional<std::string> version = {}) {
        auto task = start(stand_in, std::move(version));
        // ADD_FAILURE records the failure but does not leave the function, hence the explicit
        // return. Callers must check for an empty outcome before they look into it.
        if (!task) {
            ADD_FAILURE() << task.error();
            return std::nullopt;
        }
        auto outcome = wait_for_outcome(*task);
        // The outcome arrives before the folder is removed, so the removal has to be waited for; a
        // single check here could still find the folder.
        EXPECT_TRUE(wait_until([&] { return is_empty_folder(scratch.path()); }))
            << "the job folder stays";
        // By now the worker has finished its clean-up, so an outcome sent twice by mistake would
        // show in this poll.
        EXPECT_FALSE(poll_delivery_outcome(*task).has_value()) << "a second outcome";
        return outcome;
    }
};

// ---- Start failures -----------------------------------------------------------------------

TEST_F(DeliveryJobTest, InvalidPreferencesCreateNothing) {
    studio::Preferences preferences = valid_preferences();
    // Only the scheme is wrong: http in place of https. The job must be refused before it creates
    // a folder.
    preferences.catalog_url = "http://releases.example/catalog.json";
    const auto task = start_delivery_job_with(preferences, std::nullopt, StandIn{}.service());
    EXPECT_EQ(task.error(), "Release service must use an HTTPS address");
    EXPECT_TRUE(is_empty_folder(scratch.path()));
}

TEST_F(DeliveryJobTest, FolderCreationFailureNamesThePath) {
    // This folder is never created, so making a job folder inside it has to fail.
    const std::string missing = scratch.path("missing");
    const TemporaryFolderOverride elsewhere(missing);
    const auto task = start(StandIn{});
    ASSERT_FALSE(task.has_value());
    // The quoted path ends in the six random characters of the name tried.
    std::string expected = system_text("No such file or directory (os error 2)", 3) + " at path " +
                           platform::quoted_path(platform::join_path(missing, job_folder_prefix));
    // Takes off the closing quote, which leaves a text that must be the beginning of the real
    // message; the random characters and the quote follow it.
    expected.pop_back();
    EXPECT_EQ(task.error().substr(0, expected.size()), expected) << task.error();
    // Six random characters and one closing quote follow the prefix. With the prefix and the final
    // quote checked separately, the length leaves no room for further text.
    EXPECT_EQ(task.error().size(), expected.size() + 6 + 1) << task.error();
    EXPECT_TRUE(task.error().ends_with("\"")) << task.error();
    EXPECT_TRUE(is_empty_folder(scratch.path()));
}

TEST_F(DeliveryJobTest, MissingProgramIsAStartFailure) {
    StandIn stand_in;
    DeliveryService service = stand_in.service();
    // The service does hold a path here, but nothing exists at it, so the failure comes from
    // launching the process and not from looking up the program.
    service.program = scratch.path("no-such-program");
    const auto task = start_delivery_job_with(valid_preferences(), std::nullopt, service);
    EXPECT_EQ(task.error(), "Could not start download service: " +
                                system_text("No such file or directory (os error 2)", 2));
    EXPECT_TRUE(is_empty_folder(scratch.path()));
}

TEST_F(DeliveryJobTest, UnknownProgramIsAStartFailure) {
    const StandIn stand_in;
    DeliveryService service = stand_in.service();
    // Here the lookup of the program has itself failed and there is no path to launch. The stored
    // error must come out at the start of the job, in the same wording as a failed launch.
    service.program = std::unexpected(platform::os_error(5));
    const auto task = start_delivery_job_with(valid_preferences(), std::nullopt, service);
    EXPECT_EQ(task.error(), describe_service_start_error(platform::os_error(5).text));
    EXPECT_TRUE(is_empty_folder(scratch.path()));
}

#ifndef _WIN32
TEST_F(DeliveryJobTest, TextsThatAreNotUtf8StopTheStartAndRemoveTheFolder) {
    studio::Preferences preferences = valid_preferences();
    // The byte FF never occurs in valid UTF-8. The installation folder is written to the request
    // through the path codec, which refuses it, so the job stops before a process could read the
    // request.
    preferences.install_root = "/editors/\xFF";
    EXPECT_EQ(start_delivery_job_with(preferences, std::nullopt, StandIn{}.service()).error(),
              "path contains invalid UTF-8 characters");
    EXPECT_TRUE(is_empty_folder(scratch.path()));

    // The second half turns the case round: the preferences are valid, but the temporary folder's
    // name is not. The paths of the certificate and of the error, progress and result files
    // inherit the bad byte.
    scratch.make_folder("temp\xFF");
    const TemporaryFolderOverride elsewhere(scratch.path("temp\xFF"));
    EXPECT_EQ(start(StandIn{}).error(), "path contains invalid UTF-8 characters");
    // Only the folder made by the test itself may remain, with no job folder inside it.
    EXPECT_EQ(scratch.snapshot(), std::set<std::string>{"temp\xFF/"});
}

// A file size limit makes the certificate's write fail half way.
TEST_F(DeliveryJobTest, FailedWriteRemovesTheFolder) {
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Lowers only the soft limit. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards without special rights.
    small.rlim_cur = 1024;
    // Going over the limit raises SIGXFSZ, which by default ends the whole test program. With the
    // signal ignored, the write fails with EFBIG instead, which is the error under test.
    const auto previous = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    StandIn stand_in;
    // At 4096 bytes the certificate passes the limit of 1024, so its write can store at most the
    // first quarter.
    stand_in.certificate.assign(4096, 'c');
    // The limit applies to the whole process. Nothing between lowering and restoring it may leave
    // the test early, or later tests would run with it; the checks therefore come after the
    // restoring.
    const auto task = start(stand_in);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);
    EXPECT_EQ(task.error(), "File too large (os error 27)");
    EXPECT_TRUE(is_empty_folder(scratch.path()));
}

TEST_F(DeliveryJobTest, JobFolderIsPrivateAndNamedWithSixRandomCharacters) {
    // The sleep of 30 seconds keeps the job folder in place while it is examined. When `task` is
    // destroyed at the end of the test, the job is cancelled and TearDown waits for the folder to
    // go.
    auto task = start(StandIn{"sleep 30000\n"});
    ASSERT_TRUE(task.has_value()) << task.error();
    const std::string folder = folder_of(*task);
    const auto names = scratch.names_beginning("");
    ASSERT_EQ(names.size(), 1u);
    const std::string name = *names.begin();
    EXPECT_EQ(platform::join_path(scratch.path(), name), folder);
    ASSERT_EQ(name.size(), job_folder_prefix.size() + 6);
    EXPECT_TRUE(name.starts_with(job_folder_prefix));
    for (const char c : name.substr(job_folder_prefix.size())) EXPECT_TRUE(std::isalnum(c)) << c;
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    // The mask drops the file type but keeps the set-user-ID, set-group-ID and sticky bits with
    // the permissions. The comparison thus demands full access for the owner, none for others and
    // no special bit.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
}
#endif

// ---- What the job folder and the process receive ------------------------------------------

// What the stand-in copied into "result.json", received as the installed folder.
std::string copied_result(const std::optional<DeliveryOutcome>& outcome) {
    // An install hands over the text of "result.json" without parsing it, so a file copied there
    // comes back byte for byte. An empty outcome is ruled out first because the variant is read
    // through it.
    if (!outcome || !std::holds_alternative<delivery_outcome::Installed>(*outcome)) {
        ADD_FAILURE() << failure_text(outcome);
        return {};
    }
    return std::get<delivery_outcome::Installed>(*outcome).path;
}

TEST_F(DeliveryJobTest, ScriptCertificateRequestAndArgumentsReachTheProgram) {
    // A job returns the content of one result file only, so each file, and the argument list, gets
    // a job of its own.
    for (const char* file : {"request.json", "args", "Wrenmoor-LTD.cer", "Delivery.ps1"}) {
        SCOPED_TRACE(file);
        const std::string name = file;
        // The instructions are also the script text that the service writes to "Delivery.ps1",
        // which is why the last branch below compares that copy with them. The certificate holds
        // control bytes to show that it is copied as bytes and not as text.
        const StandIn stand_in{
            name == "args" ? "args result.json\n" : "copy " + name + " result.json\n",
            "DER \x01\x02\x30"};
        auto task = start(stand_in, "1.2.0");
        ASSERT_TRUE(task.has_value()) << task.error();
        // Taken before the wait, though only the text is needed: the expected paths contain the
        // random folder name, which differs for each job.
        const std::string folder = folder_of(*task);
        const auto in_folder = [&](std::string_view n) { return platform::join_path(folder, n); };
        const std::string copied = copied_result(wait_for_outcome(*task));
        if (name == "request.json") {
            // The expected text comes from the same writer as the real one. This checks the values
            // placed in each field, not the form of the JSON.
            EXPECT_EQ(copied, write_delivery_request(DeliveryRequest{
                                  .action = "install",
                                  .certificate = in_folder("Wrenmoor-LTD.cer"),
                                  .error = in_folder("error.txt"),
                                  .install_root = "/editors",
                                  .progress = in_folder("progress.txt"),
                                  .result = in_folder("result.json"),
                                  .url = "https://releases.example/catalog.json",
                                  .version = "1.2.0",
                              }));
        } else if (name == "args") {
            const std::string script = in_folder("Delivery.ps1");
            const std::string request = in_folder("request.json");
            EXPECT_EQ(copied, on_windows ? "-NoProfile\n-NonInteractive\n-ExecutionPolicy\nBypass\n"
                                           "-File\n" +
                                               script + "\n-Request\n" + request + "\n"
                                         : "-Request\n" + request + "\n");
        } else if (name == "Wrenmoor-LTD.cer") {
            EXPECT_EQ(copied, stand_in.certificate);
        } else {
            EXPECT_EQ(copied, stand_in.instructions);
        }
    }
}

TEST(DeliveryService, ShippedServiceCarriesTheShippedAssetsAndTheSystemsProgram) {
    const DeliveryService service = shipped_delivery_service();
    EXPECT_EQ(service.script, data::delivery_script());
    EXPECT_EQ(service.certificate, data::publisher_certificate());
    ASSERT_TRUE(service.program.has_value()) << service.program.error().text;
    const std::string name = on_windows ? "powershell.exe" : "sorvel-delivery-worker";
    // The separator in front makes the whole file name count: a program called "my-powershell.exe"
    // would not match.
    EXPECT_TRUE(service.program->ends_with(platform::preferred_separator() + name))
        << *service.program;
    if (on_windows) {
        // The service joins this part with forward slashes; the path must come out with the
        // system's backslashes.
        EXPECT_NE(service.program->find("\\WindowsPowerShell\\v1.0\\"), std::string::npos);
    }
}

// ---- Every ending of the process ----------------------------------------------------------

struct EndingCase {
    const char* name;
    std::string instructions;
    bool install;
    std::string expected_failure;  // the Failed text, or empty with `installed`
    std::optional<std::string> installed = std::nullopt;
};

TEST_F(DeliveryJobTest, EveryEndingGivesExactlyItsOutcome) {
    const std::string service_failure = std::string(service_failure_message);
    const std::vector<EndingCase> cases = {
        {"script message", write_file("error.txt", "Catalog signature is invalid.") + "exit 1\n",
         false, "Catalog signature is invalid."},
        {"empty error", write_file("error.txt", "") + "exit 1\n", false, ""},
        {"error kept as written", write_file("error.txt", "Line\n") + "exit 1\n", true, "Line\n"},
        {"no error file", "exit 3\n", false, service_failure},
        {"error not UTF-8", write_file("error.txt", "bad \xFF\xFE") + "exit 1\n", false,
         service_failure},
        {"abnormal end", "crash\n", true, service_failure},
        {"no result", "exit 0\n", false, system_text("No such file or directory (os error 2)", 2)},
        {"result not UTF-8", write_file("result.json", "\xC3") + "exit 0\n", true,
         "stream did not contain valid UTF-8"},
        {"catalogue without product", write_file("result.json", "{\n  \"schema\": 1\n}"), false,
         "missing field `product` at line 3 column 1"},
        {"catalogue text after the object", write_file("result.json", "{} x"), false,
         "missing field `schema` at line 1 column 2"},
        {"catalogue schema 2",
         write_file("result.json", R"({"schema":2,"product":"SorvelEditor"})"), false,
         "Unsupported catalog"},
        {"catalogue of another product",
         write_file("result.json", R"({"schema":1,"product":"sorveleditor"})"), false,
         "Unsupported catalog"},
        {"installed folder unchanged",
         write_file("result.json", "C:\\Editors\\1.2.0 \xC3\xA9\n") + "exit 0\n", true, "",
         "C:\\Editors\\1.2.0 \xC3\xA9\n"},
        {"install result is not parsed", write_file("result.json", "{"), true, "", "{"},
    };
    for (const EndingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome = run(StandIn{c.instructions},
                                 c.install ? std::optional<std::string>("1.2.0") : std::nullopt);
        ASSERT_TRUE(outcome.has_value());
        // `installed` decides which outcome is expected. An empty `expected_failure` cannot, since
        // the "empty error" case expects a failure whose text is empty.
        if (c.installed) {
            ASSERT_TRUE(std::holds_alternative<delivery_outcome::Installed>(*outcome))
                << failure_text(outcome);
            EXPECT_EQ(std::get<delivery_outcome::Installed>(*outcome).path, *c.installed);
        } else {
            EXPECT_EQ(failure_text(outcome), c.expected_failure);
        }
    }
}

TEST_F(DeliveryJobTest, SupportedCatalogueIsHandedOver) {
    // The size 4294967296 is 2 to the power of 32, one more than 32 bits can hold, so a narrower
    // field on the way would show as a wrong number below.
    const std::string catalog = R"({"schema":1,"product":"SorvelEditor","releases":[)"
                                R"({"version":"1.2.0","channel":"stable",)"
                                R"("url":"https://releases.example/1.2.0.zip","bytes":4294967296,)"
                                R"("sha256":"00","project_format":1}],"news":[]})";
    const auto outcome = run(StandIn{write_file("result.json", catalog)});
    ASSERT_TRUE(outcome && std::holds_alternative<delivery_outcome::Catalog>(*outcome))
        << failure_text(outcome);
    const studio::Catalog& received = std::get<delivery_outcome::Catalog>(*outcome).catalog;
    EXPECT_EQ(received.product, "SorvelEditor");
    ASSERT_EQ(received.releases.size(), 1u);
    EXPECT_EQ(received.releases[0].version, "1.2.0");
    EXPECT_EQ(received.releases[0].bytes, 4294967296u);
    EXPECT_TRUE(received.news.empty());
}

// ---- Cancel and drop ----------------------------------------------------------------------

// A job that reports its process id and then runs for five minutes: far longer than the tests'
// waits (job_wait_limit), so that while they wait only a cancel or a drop ends it.
const StandIn long_job{"pid pid.txt\nsleep 300000\nexit 0\n"};

// Waits for the long job's process id.
std::string pid_of(const DeliveryTask& task) {
    const std::string pid_path = platform::join_path(folder_of(task), "pid.txt");
    std::string pid;
    wait_until([&] {
        // The process starts on its own time: until it has written its id the file may be missing,
        // which gives an error, or still be empty. Both mean trying again.
        auto text = read_job_file(pid_path);
        if (text && !text->empty()) pid = *text;
        return !pid.empty();
    });
    // Empty when the wait ran out, so callers must assert that it is not before they pass it to
    // process_gone, where std::stoul would throw.
    return pid;
}

TEST_F(DeliveryJobTest, CancelEndsTheProcessAndRemovesTheFolder) {
    auto task = start(long_job);
    ASSERT_TRUE(task.has_value()) << task.error();
    // Waiting for the id proves that the process is running, so the cancel meets a live process
    // and not a job that is still starting.
    const std::string pid = pid_of(*task);
    ASSERT_FALSE(pid.empty());
    cancel_delivery_job(*task);
    // Well within the stand-in's five minutes: the worker ends the process itself.
    const auto outcome = wait_for_outcome(*task);
    EXPECT_EQ(failure_text(outcome), cancellation_message);
    // Checked without a wait, unlike the folder: the process must have ended and been collected
    // before the outcome is sent.
    EXPECT_TRUE(process_gone(pid));
    EXPECT_TRUE(wait_until([&] { return is_empty_folder(scratch.path()); }));
}

TEST_F(DeliveryJobTest, CancelRightAfterTheStart) {
    auto task = start(long_job);
    ASSERT_TRUE(task.has_value()) << task.error();
    // No wait for the process id here, so the cancel may come before the process has started or
    // while it starts. The outcome and the clean-up must be the same as for a running one.
    cancel_delivery_job(*task);
    EXPECT_EQ(failure_text(wait_for_outcome(*task)), cancellation_message);
    EXPECT_TRUE(wait_until([&] { return is_empty_folder(scratch.path()); }));
}

TEST_F(DeliveryJobTest, DropWithoutCancelEndsTheProcess) {
    auto task = start(long_job);
    ASSERT_TRUE(task.has_value()) << task.error();
    const std::string pid = pid_of(*task);
    ASSERT_FALSE(pid.empty());
    // After the drop there is no task left to poll. The vanished folder is then the only sign that
    // the worker is done, so it is waited for before the process is checked.
    drop_delivery_task(std::move(*task));
    EXPECT_TRUE(wait_until([&] { return is_empty_folder(scratch.path()); }));
    EXPECT_TRUE(process_gone(pid));
}

TEST_F(DeliveryJobTest, JobThatEndedBeforeTheCancelIsReportedByItsResult) {
    auto task = start(StandIn{write_file("result.json", "/editors/1.2.0")}, "1.2.0");
    ASSERT_TRUE(task.has_value()) << task.error();
    // The worker removes the folder only after it has sent the outcome.
    ASSERT_TRUE(wait_until([&] { return is_empty_folder(scratch.path()); }));
    cancel_delivery_job(*task);
    // One poll without waiting is enough, as the outcome was sent before the folder went. The
    // cancel came too late and must not replace it with the cancellation message.
    const auto outcome = poll_delivery_outcome(*task);
    ASSERT_TRUE(outcome && std::holds_alternative<delivery_outcome::Installed>(*outcome))
        << failure_text(outcome);
    EXPECT_EQ(std::get<delivery_outcome::Installed>(*outcome).path, "/editors/1.2.0");
}

TEST_F(DeliveryJobTest, NewTaskAssignedOverAFinishedOneRunsOn) {
    auto task = start(StandIn{"exit 3\n"});
    ASSERT_TRUE(task.has_value()) << task.error();
    // The first job has to be over before the assignment, which releases it and sets its cancel
    // flag.
    ASSERT_TRUE(wait_for_outcome(*task).has_value());
    *task = std::move(
        start(StandIn{"sleep 300\n" + write_file("result.json", "/editors/2.0.0")}, "2.0.0")
            .value());
    // The new job sleeps 300 ms before it writes its result, so it is still running when the old
    // task is released. If that release reached the new job's flag, the outcome would be a failure
    // and not an installed folder.
    const auto outcome = wait_for_outcome(*task);
    ASSERT_TRUE(outcome && std::holds_alternative<delivery_outcome::Installed>(*outcome))
        << failure_text(outcome);
}

// ---- The task itself ----------------------------------------------------------------------

struct HandMadeTask {
    // The test keeps the sending end that a worker would otherwise hold, so it decides when an
    // outcome arrives, without a process or a thread.
    std::promise<DeliveryOutcome> sender;
    // Shared with the task, so the flag can still be read after the task has been destroyed.
    std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);

    DeliveryTask task(std::string progress_path) {
        // A promise gives out its future only once and throws on a second request, so this can be
        // called once for each HandMadeTask.
        return DeliveryTask(sender.get_future(), std::move(progress_path), cancel);
    }
};

TEST(DeliveryTask, ReleasingSetsTheFlagButAMovedFromTaskSetsNothing) {
    HandMadeTask first;
    HandMadeTask second;
    {
        DeliveryTask a = first.task("a");
        DeliveryTask b = std::move(a);
        { const DeliveryTask moved_from = std::move(a); }
        // `a` was moved from twice and the second target is already destroyed, yet the flag is
        // still clear: only `b` owns the job now.
        EXPECT_FALSE(first.cancel->load());
        DeliveryTask c = second.task("c");
        c = std::move(b);  // releases c's job, keeps b's running
        EXPECT_TRUE(second.cancel->load());
        EXPECT_FALSE(first.cancel->load());
    }
    // At the end of the scope `b` is empty and `c` holds the first job, so it is the destruction
    // of `c` that sets this flag.
    EXPECT_TRUE(first.cancel->load());
}

TEST(DeliveryTask, PollGivesTheOutcomeOnce) {
    HandMadeTask made;
    DeliveryTask task = made.task("p");
    // Nothing has been sent yet, so the poll must return empty at once and not block on the
    // future.
    EXPECT_FALSE(poll_delivery_outcome(task).has_value());
    made.sender.set_value(delivery_outcome::Failed{"done"});
    EXPECT_EQ(failure_text(poll_delivery_outcome(task)), "done");
    // The first poll used up the outcome. Polling again, and cancelling afterwards, must still be
    // possible on a task whose future is spent.
    EXPECT_FALSE(poll_delivery_outcome(task).has_value());
    cancel_delivery_job(task);
    EXPECT_TRUE(made.cancel->load());
}

TEST(DeliveryProgress, FileTextOrThePlaceholder) {
    const ScratchFolder scratch;
    HandMadeTask made;
    const DeliveryTask task = made.task(scratch.path("progress.txt"));
    const std::string placeholder = "Connecting to release service\xE2\x80\xA6";
    // The progress file does not exist yet, as in a job whose process has not reported anything.
    EXPECT_EQ(read_delivery_progress(task), placeholder);
    // The text is shown untrimmed, and an empty file gives an empty text, not the placeholder.
    // Only text that is not valid UTF-8 falls back to it, like a missing file.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Downloaded 0.2 MB", "Downloaded 0.2 MB"},
        {"", ""},
        {"Complete\r\n", "Complete\r\n"},
        {"Entpacken \xE2\x80\xA6", "Entpacken \xE2\x80\xA6"},
        {"Downloaded \xFF MB", placeholder},
    };
    for (const auto& [text, shown] : cases) {
        scratch.write("progress.txt", text);
        // Each new text must show at once: this reading does not keep the interval that
        // read_delivery_progress_at does.
        EXPECT_EQ(read_delivery_progress(task), shown) << text;
    }
}

// However often the row is drawn, the file is read again only 100 ms after the last reading.
TEST(DeliveryProgress, ReadAtMostEveryHundredMilliseconds) {
    using namespace std::chrono_literals;
    const ScratchFolder scratch;
    HandMadeTask made;
    DeliveryTask task = made.task(scratch.path("progress.txt"));
    // The test passes its own times, so it needs no sleeping. The first look happens at the
    // clock's zero point and must still read the file.
    const std::chrono::steady_clock::time_point t0{};
    scratch.write("progress.txt", "first");
    EXPECT_EQ(read_delivery_progress_at(task, t0), "first");
    scratch.write("progress.txt", "second");
    const struct {
        std::chrono::milliseconds at;
        const char* shown;
    } looks[] = {{0ms, "first"}, {16ms, "first"}, {99ms, "first"}, {100ms, "second"}};
    // The file already holds "second", but the looks at 0, 16 and 99 ms repeat the text read at
    // t0. Exactly 100 ms counts as enough.
    for (const auto& look : looks) {
        EXPECT_EQ(read_delivery_progress_at(task, t0 + look.at), look.shown) << look.at.count();
    }
    scratch.write("progress.txt", "third");
    // The interval runs from the last reading, at 100 ms, and not from the last look: 199 ms is
    // only 99 ms later, while 200 ms completes the next hundred.
    EXPECT_EQ(read_delivery_progress_at(task, t0 + 199ms), "second");
    EXPECT_EQ(read_delivery_progress_at(task, t0 + 200ms), "third");
}

}  // namespace
}  // namespace sorvel::delivery
