// The worker thread of a delivery job.
#include "editors/delivery/worker.hpp"

#include <exception>
#include <thread>
#include <utility>

#include "editors/delivery/job_files.hpp"
#include "studio/path_codec.hpp"

namespace sorvel::delivery {
namespace {

using delivery_outcome::Failed;

// The failure of a result file that is not UTF-8 text.
constexpr std::string_view result_not_utf8_message = "stream did not contain valid UTF-8";

// What a successful catalogue job hands back: its catalogue when it reads and is supported.
[[nodiscard]] DeliveryOutcome catalog_outcome(std::string_view text) {
    auto catalog = studio::parse_catalog_json(text);
    if (!catalog) return Failed{std::move(catalog.error())};
    if (catalog->schema != 1 || catalog->product != "SorvelEditor") {
        return Failed{std::string(unsupported_catalog_message)};
    }
    return delivery_outcome::Catalog{std::move(*catalog)};
}

// Terminates the process, waits for it to end and reports the cancellation.
[[nodiscard]] DeliveryOutcome cancel_job(DeliveryJob& job) {
    job.process.terminate();
    return Failed{std::string(cancellation_message)};
}

// Watches the process until it ends or the job is cancelled. The flag is read before the first
// look and after each sleep, never between seeing the end and handling it: a process that has
// ended is reported by its result.
[[nodiscard]] DeliveryOutcome watch(DeliveryJob& job) {
    if (job.cancel->load()) return cancel_job(job);
    for (;;) {
        auto exit_code = job.process.try_exit_code();
        if (!exit_code) return Failed{std::move(exit_code.error().text)};
        if (*exit_code) return outcome_of_ended_job(job, **exit_code);
        std::this_thread::sleep_for(poll_interval);
        if (job.cancel->load()) return cancel_job(job);
    }
}

// Hands the outcome to the task; when the task is gone the outcome is discarded.
void send(DeliveryJob& job, DeliveryOutcome&& outcome) noexcept {
    try {
        job.sender.set_value(std::move(outcome));
    } catch (...) {
        // Only a second send could fail, and there is none.
    }
}

}  // namespace

DeliveryOutcome outcome_of_ended_job(const DeliveryJob& job, std::uint32_t exit_code) {
    if (exit_code != 0) {
        auto text = read_job_file(job.error_path);
        if (!text || !studio::is_valid_utf8(*text)) {
            return Failed{std::string(service_failure_message)};
        }
        return Failed{std::move(*text)};
    }
    auto text = read_job_file(job.result_path);
    if (!text) return Failed{std::move(text.error().text)};
    if (!studio::is_valid_utf8(*text)) return Failed{std::string(result_not_utf8_message)};
    if (job.install) return delivery_outcome::Installed{std::move(*text)};
    return catalog_outcome(*text);
}

void run_delivery_worker(DeliveryJob job) noexcept {
    DeliveryOutcome outcome = Failed{};
    try {
        outcome = watch(job);
    } catch (const std::exception& error) {
        // Out of memory or a failure of the thread library: the job cannot be watched further.
        job.process.terminate();
        try {
            outcome = Failed{error.what()};
        } catch (...) {
            outcome = Failed{};
        }
    } catch (...) {
        job.process.terminate();
        outcome = Failed{};
    }
    send(job, std::move(outcome));
    // Release the folder now, after the send; the other members go when `job` does.
    { const platform::TempFolder removed = std::move(job.job_folder); }
}

}  // namespace sorvel::delivery
