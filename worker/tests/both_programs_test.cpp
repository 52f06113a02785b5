// One table of delivery cases, each run through the native delivery program and through the
// shipped script under PowerShell 7, against the loopback HTTPS release service, on job folders
// laid out as the hub lays them out. What each program leaves is compared: exit code, error
// file, result file, progress file and the installation folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "editors/delivery/script_messages.hpp"
#include "testing/release/delivery_job.hpp"
#include "testing/release/https_server.hpp"
#include "testing/release/powershell.hpp"
#include "testing/release/test_pki.hpp"
#include "testing/release/zip_writer.hpp"
#include "worker/delivery_run.hpp"
#include "worker/tests/delivery_cases.hpp"
#include "worker/unpack.hpp"

namespace sorvel::worker::testing {
namespace {

namespace message = delivery::script_message;

// What a program left behind, with the job folder's path written "<job>", the installation
// folder's "<install>" and the random part of a staging folder's name "*".
struct Left {
    int exit_code = -1;
    std::optional<std::string> error;
    std::optional<std::string> result;
    std::optional<std::string> progress;
    std::vector<std::string> installation;
};

// A staging folder's name is ".install-" and 32 lower-case hexadecimal digits.
std::string without_staging_names(std::string line) {
    const std::string prefix = ".install-";
    for (std::size_t at = line.find(prefix); at != std::string::npos;
         at = line.find(prefix, at + 1)) {
        const std::string digits = line.substr(at + prefix.size(), 32);
        if (digits.size() == 32 &&
            digits.find_first_not_of("0123456789abcdef") == std::string::npos)
            line.replace(at + prefix.size(), 32, "*");
    }
    return line;
}

Left left_by(const DeliveryJob& job, int exit_code) {
    const auto normal = [&](std::optional<std::string> text) {
        if (text) {
            replace_all(*text, job.install_root(), "<install>");
            replace_all(*text, job.folder(), "<job>");
            *text = without_staging_names(*text);
        }
        return text;
    };
    Left left{.exit_code = exit_code,
              .error = normal(job.error()),
              .result = normal(job.result()),
              .progress = normal(job.progress()),
              .installation = {}};
    for (const auto& line : folder_tree(job.install_root())) {
        left.installation.push_back(without_staging_names(line));
    }
    return left;
}

// Every message of the script's table that a service, a package or the request can cause is
// what some case of the table must produce.
TEST(DeliveryCaseTable, ProducesEveryMessageOfTheScript) {
    const auto table = delivery_cases();
    for (const std::string_view text : message::all) {
        EXPECT_TRUE(std::ranges::any_of(table, [&](const Case& c) {
            return c.allowed != Allowed::platform_behaviour && c.error.starts_with(text);
        })) << text;
    }
}

// Makes each program's share of a case: the job folder, the installation folder's content, the
// request, and the fixture folder when asked for.
Left run_case(Program program, const JobSetup& setup) {
    DeliveryJob job;
    for (const auto& folder : setup.existing_folders) {
        ::mkdir(job.install_root().c_str(), 0755);
        ::mkdir((job.install_root() + "/" + folder).c_str(), 0755);
    }
    for (const auto& link : setup.dangling_links) {
        ::mkdir(job.install_root().c_str(), 0755);
        EXPECT_EQ(::symlink("/nonexistent/target", (job.install_root() + "/" + link).c_str()), 0);
    }
    if (setup.fixtures) job.write_fixtures(setup.fixtures->first, setup.fixtures->second);
    job.extra_arguments = setup.extra_arguments;
    job.write_request(setup.action, setup.url, setup.version);
    const int code = job.run(program, setup.fixtures.has_value());
    return left_by(job, code);
}

void expect_same(const Case& c, const Left& worker, const Left& script) {
    EXPECT_EQ(worker.exit_code, script.exit_code);
    if (c.allowed == Allowed::system_message) {
        EXPECT_NE(worker.error.value_or(""), "");
        EXPECT_NE(script.error.value_or(""), "");
    } else {
        EXPECT_EQ(worker.error, script.error);
    }
    EXPECT_EQ(worker.result, script.result);
    EXPECT_EQ(worker.progress, script.progress);
    EXPECT_EQ(worker.installation, script.installation);
}

class ScriptAndWorker : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        trust_test_authority();
        if (!powershell_program()) {
            if (powershell_required()) FAIL() << powershell_missing_text();
            GTEST_SKIP() << powershell_missing_text();
        }
    }
};

TEST_P(ScriptAndWorker, LeaveTheSame) {
    const Case& c = GetParam();
    HttpsServer server(test_pki().trusted_server);
    const JobSetup setup = c.setup(server);
    const Left worker = run_case(Program::worker, setup);
    const Left script = run_case(Program::script, setup);
    SCOPED_TRACE("worker error: " + worker.error.value_or("(none)") +
                 "\nscript error: " + script.error.value_or("(none)"));
    const auto error_file = [](const std::string& text) {
        return text.empty() ? std::nullopt : std::optional(text);
    };
    if (c.allowed == Allowed::platform_behaviour) {
        EXPECT_EQ(script.error, error_file(c.error));
        EXPECT_EQ(worker.error, error_file(c.worker_error));
        EXPECT_EQ(script.exit_code, c.error.empty() ? exit_success : exit_failure);
        EXPECT_EQ(worker.exit_code, c.worker_error.empty() ? exit_success : exit_failure);
        return;
    }
    if (c.allowed == Allowed::system_message) {
        EXPECT_EQ(script.exit_code, exit_failure);
    } else {
        EXPECT_EQ(script.exit_code, c.error.empty() ? exit_success : exit_failure);
        EXPECT_EQ(script.error, c.error.empty() ? std::nullopt : std::optional(c.error));
    }
    expect_same(c, worker, script);
    // A failure after the staging folder was made removes it.
    if (script.exit_code != exit_success) {
        for (const auto& line : script.installation) {
            EXPECT_FALSE(line.starts_with(".install-")) << line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Delivery, ScriptAndWorker, ::testing::ValuesIn(delivery_cases()),
                         [](const auto& info) { return info.param.name; });

// The hub cancels a job by ending its process. Killed in the middle of the package's download,
// each program leaves the job folder with its progress and no error or result file, and nothing
// in the installation folder; the hub's worker then reports the cancellation and removes the job
// folder.
class ScriptAndWorkerKilled : public ScriptAndWorker {};

TEST_F(ScriptAndWorkerKilled, MidDownloadLeaveTheSame) {
    HttpsServer server(test_pki().trusted_server);
    JobSetup setup = install_of(good_package(), {}, "1.2.3", [](const std::string& package) {
        Response stalled = body_of(package);
        stalled.stall_after = 100;
        return stalled;
    })(server);
    const auto killed = [&](Program program) {
        DeliveryJob job;
        job.write_request(setup.action, setup.url, setup.version);
        const pid_t pid = job.start(program);
        EXPECT_TRUE(progress_reaches(job, "Downloaded 0 MB", run_deadline()));
        DeliveryJob::kill(pid);
        EXPECT_EQ(DeliveryJob::wait(pid), -1);
        EXPECT_EQ(folder_names(job.sandbox()), std::vector<std::string>{});
        return left_by(job, -1);
    };
    const Left worker = killed(Program::worker);
    const Left script = killed(Program::script);
    EXPECT_EQ(script.error, std::nullopt);
    EXPECT_EQ(script.result, std::nullopt);
    EXPECT_EQ(script.progress, "Downloaded 0 MB");
    EXPECT_EQ(script.installation, std::vector<std::string>{});
    expect_same(Case{}, worker, script);
}

}  // namespace
}  // namespace sorvel::worker::testing
