// Fixtures of the delivery job tests: a private temporary folder per test, valid preferences, a
// stand-in delivery program and waiting with a bound.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "core/platform/files.hpp"
#include "core/platform/program.hpp"
#include "editors/delivery/job.hpp"
#include "editors/delivery/service.hpp"
#include "testing/base/scoped_environment.hpp"
#include "testing/base/scratch_folder.hpp"

namespace sorvel::delivery::test {

using sorvel::test::ScratchFolder;

// Points the system's temporary folder at `folder` while it lives (TMPDIR; TMP and TEMP on
// Windows), so that a test sees every job folder it leaves behind.
class TemporaryFolderOverride {
public:
    explicit TemporaryFolderOverride(const std::string& folder) {
#ifdef _WIN32
        environment_.set("TMP", folder + "\\");
        environment_.set("TEMP", folder + "\\");
#else
        environment_.set("TMPDIR", folder);
#endif
    }

private:
    sorvel::test::ScopedEnvironment environment_;
};

// The stand-in delivery program built beside the test program (see
// editors/delivery/tests/stand_in/main.cpp).
inline std::string stand_in_program() {
    const auto self = platform::current_program_path();
    EXPECT_TRUE(self.has_value());
    const std::string folder = platform::parent_path(self.value_or("")).value_or("");
#ifdef _WIN32
    return platform::join_path(folder, "delivery_stand_in.exe");
#else
    return platform::join_path(folder, "delivery_stand_in");
#endif
}

// Bytes as hexadecimal digits, for the stand-in's write instruction.
inline std::string hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const char c : bytes) {
        text.push_back(digits[static_cast<unsigned char>(c) >> 4]);
        text.push_back(digits[static_cast<unsigned char>(c) & 15]);
    }
    return text;
}

// The stand-in's instruction that writes `bytes` to the job file `name`.
inline std::string write_file(std::string_view name, std::string_view bytes) {
    return "write " + std::string(name) + " " + hex(bytes) + "\n";
}

// A stand-in job: the instructions it follows (written as the job's script) and the bytes written
// as its certificate.
struct StandIn {
    std::string instructions;
    std::string certificate = "certificate bytes";

    DeliveryService service() const {
        return DeliveryService{
            .script = instructions,
            .certificate = certificate,
            .program = stand_in_program(),
        };
    }
};

// Preferences that pass validation, with a known catalogue address and installation folder.
inline studio::Preferences valid_preferences() {
    studio::Preferences preferences = studio::make_default_preferences();
    preferences.catalog_url = "https://releases.example/catalog.json";
    preferences.install_root = "/editors";
    return preferences;
}

// Whether the folder holds nothing. Entries may vanish while it looks (a worker removing its job
// folder), so failures to look count as not empty.
inline bool is_empty_folder(const std::string& folder) {
    std::error_code error;
    const bool empty =
        std::filesystem::directory_iterator(sorvel::test::utf8_path(folder), error) ==
        std::filesystem::directory_iterator();
    return empty && !error;
}

// Whether the folder holds a job folder (a name beginning with job_folder_prefix). Entries may
// vanish while it looks (a worker removing its job folder), so failures to look count as holding
// one.
inline bool holds_job_folder(const std::string& folder) {
    std::error_code error;
    const std::filesystem::directory_iterator end;
    for (std::filesystem::directory_iterator entry(sorvel::test::utf8_path(folder), error);
         !error && entry != end; entry.increment(error)) {
        if (sorvel::test::utf8_text(entry->path().filename()).starts_with(job_folder_prefix)) {
            return true;
        }
    }
    return static_cast<bool>(error);
}

// How long the tests wait for what a job's process and its worker do: a guard against a hang,
// far beyond what a process start takes on a loaded machine (seconds under wine).
inline constexpr std::chrono::seconds job_wait_limit{60};

// Checks `done` every 10 ms until it holds or `limit` has passed; whether it held.
template <class Done>
bool wait_until(Done done, std::chrono::milliseconds limit = job_wait_limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Polls the task until its outcome arrives (at most `limit`).
[[nodiscard]] inline std::optional<DeliveryOutcome> wait_for_outcome(
    DeliveryTask& task, std::chrono::milliseconds limit = job_wait_limit) {
    std::optional<DeliveryOutcome> outcome;
    wait_until([&] { return (outcome = poll_delivery_outcome(task)).has_value(); }, limit);
    return outcome;
}

// The failure text of an outcome, or a note naming the variant that came instead.
inline std::string failure_text(const std::optional<DeliveryOutcome>& outcome) {
    if (!outcome) return "<no outcome>";
    if (const auto* failed = std::get_if<delivery_outcome::Failed>(&*outcome)) return failed->text;
    return std::holds_alternative<delivery_outcome::Installed>(*outcome) ? "<installed>"
                                                                         : "<catalog>";
}

}  // namespace sorvel::delivery::test
